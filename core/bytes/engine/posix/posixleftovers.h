#pragma once

#include <QByteArray>

// Removing the hidden copies of a state that a killed save left in its folder (see
// leftovercopies.h for their names).
//
// A live save holds an open-file-description lock on each hidden file it needs: on its copy
// from the moment the copy exists, and on the old contents, which its lock on the state
// follows to the hidden name after the exchange, until it closes them for good. The state's
// own lock cannot tell, so each copy's own lock is tried, without waiting, and a copy whose
// lock is held stays.
namespace PosixLeftovers {

// `folder` is the state's folder, open; `stateName` the state's name there. Whatever cannot be
// looked at, locked or removed stays: a leftover never fails the save.
void removeFrom(int folder, const QByteArray &stateName);

// Takes the lock that keeps a live save's copy from removeFrom(), waiting while a removal
// holds it; false where a named copy was removed meanwhile. Where the lock cannot be taken
// (a file system without locks), removeFrom() cannot take it either and keeps every copy.
bool holdCopy(int copy, bool isNamed);

} // namespace PosixLeftovers
