#pragma once

#include "posixcalls.h"

// Writing a state's patches into the file itself, for a file that must keep its identity or
// cannot be replaced: one write for each patch, and nothing else, so that bytes between the
// patches, which another program may have written since, are never written back.
//
// What a kill can leave: the writes are not one step, so a program killed part-way leaves
// some patches new and others old, and each of those writes may itself be cut short. Room is
// reserved for every patch first without lengthening the file, so a full disk fails before
// any byte changes; the patches within the old length are written first and the file grows
// only by the writes of the patches beyond its end, so a kill never leaves the old bytes
// followed by zeros alone. A failure that is reported (not a kill) puts the old bytes and the
// old length back; only where that fails too is the outcome mayBeDamaged().
namespace PosixInPlace {

// `fd` is the state, open for reading and writing and locked; `st` its look after the lock.
// Closes `fd`.
FileOutcome writeInPlace(PosixCalls::Fd &fd, const struct stat &st,
                         const QList<FilePatch> &patches);

} // namespace PosixInPlace
