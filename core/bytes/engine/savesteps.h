#pragma once

#include "statefile.h"
#include "stateprimitives.h"

// The two routes of a save, as the engine (statesave.cpp) takes them.
namespace SaveSteps {

// Whether nothing wrote to, truncated or replaced the file between the two looks at it. A
// rename sets the change time, so after one of ours only the size and the data's time tell.
bool unchanged(const FileLook &before, const FileLook &now, bool renamedSince = false);

// The outcome of a failed step at save.
FileOutcome failedWith(const Fault &fault);

// Writes only the patches' bytes into the state itself, one write each: those within the old
// length first, as given, then those that lengthen it, nearest end first, each holding its
// range's final bytes (a later patch over an earlier one). Room is reserved first; the old
// bytes and the old length are put back where a write or the sync fails, and only where that
// fails too is the outcome mayBeDamaged(). Closes the state: after the sync, a failing close
// leaves the save unconfirmed.
FileOutcome writeInPlace(OpenedFile &state, const FileLook &look, const QList<FilePatch> &patches);

struct Replacement
{
    enum class Next { Finished, InPlace, Again };
    Next next = Next::Finished;
    FileOutcome outcome = FileOutcome::done();
};

// What a save does after a step that stopped the copy: a fact that leaves the state as it was
// but forbids this copy sends the patches in place, a name that lost its file starts the save
// over, and a failure ends it.
Replacement::Next nextAfter(const Fault &fault);

// Writes the patched copy in blocks, keeps the state's owner and attributes with it, syncs it,
// and puts it in the state's place where the state is still as `look` saw it.
Replacement replaceByCopy(StatePrimitives &system, const QByteArray &path, OpenedState &state,
                          const FileLook &look, HiddenCopy &copy, const QList<FilePatch> &patches);

} // namespace SaveSteps
