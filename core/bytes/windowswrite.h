#pragma once

#include "statefile.h"
#include "windowsfile.h"

#include <optional>

// The two ways the Windows route writes a state that it holds open for reading and writing.
namespace WindowsWrite {

// Writes a whole patched copy beside the state under a hidden name, flushes it, and puts it
// in the state's place with ReplaceFileW; closes the state's handle once it is replaced.
// Returns nullopt, with the state untouched and the copy gone, where the state is to be
// written in place instead: the folder refuses a new file or has no room for it, or the state
// cannot be replaced.
std::optional<FileOutcome> replaceByCopy(WindowsFile::Handle &state,
                                         const BY_HANDLE_FILE_INFORMATION &info,
                                         const std::wstring &name, const QList<FilePatch> &patches);

// Writes each patch in place, those within the file before those that lengthen it, keeps the
// old bytes and puts them back if a write or the flush fails; closes the handle.
FileOutcome inPlace(WindowsFile::Handle &state, qint64 oldSize, QList<FilePatch> patches);

} // namespace WindowsWrite
