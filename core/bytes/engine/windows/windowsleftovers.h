#pragma once

#include <string>

// Removing the hidden copies of a state that a killed save left beside it (a copy, ".tmp", or
// the old contents, ".old"; see WindowsPath::hiddenCopyName).
//
// A live save holds a handle on the old contents under their hidden name from the replace
// until it removes them; a copy is only ever written while the save holds the state without
// write sharing, which keeps every other save from the copy route. A file is removed only
// through a handle that shares nothing, so one that anyone holds open stays.
namespace WindowsLeftovers {

// `state` is the state's path in the system's form. Whatever cannot be removed stays: a
// leftover never fails the save.
void removeBeside(const std::wstring &state);

} // namespace WindowsLeftovers
