#pragma once

#include "posixcalls.h"
#include "posixlease.h"

// Replacing a state by a patched copy that is on disk before it takes the state's name, and
// that takes it only while the name still holds the file that was copied, unchanged.
namespace PosixReplace {

struct Replacement
{
    enum class Next {
        Finished, // `outcome` says how the save ended
        InPlace,  // the copy cannot stand in for the file: write the patches in place
        Again     // another program wrote or replaced the state meanwhile: start over
    };
    Next next = Next::Finished;
    FileOutcome outcome = FileOutcome::done();
};

// `source` is the state, open and locked, `st` its look after the lock; `folder` is its folder
// and `stateName` its name there. `lease`, granted on `source`, tells whether someone opened
// the state meanwhile, who would go on using the old file: then the copy gives way to writing
// in place. It is released once the copy holds the name.
Replacement replaceByCopy(int source, const struct stat &st, int folder,
                          const QByteArray &stateName, const QList<FilePatch> &patches,
                          PosixLease::WriteLease &lease);

} // namespace PosixReplace
