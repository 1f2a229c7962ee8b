#pragma once

#include "statefile.h"

// The state file's access through Win32's wide-character calls, on Windows; StateFile uses it
// there. Every path goes to the system in its `\\?\` form, so that long paths work, and every
// reason is the system's own words.
//
// A save opens the state for reading and writing while denying other writers, and holds that
// open for the length of the save, so that two editors saving at once both land: the second
// waits for the first, then patches what the first wrote. Its check of the program's values
// runs under it. A state marked read-only is refused, and nothing changes. The patched copy is
// written beside the state under a hidden name, flushed to disk, and put in the state's place
// with ReplaceFileW, which keeps the state's ACL, attributes, creation time and alternate
// streams (the hidden and system attributes are put back after it too, since Wine's does not
// keep them). A kill before ReplaceFileW leaves the old state and a hidden copy beside it; one
// inside it, which renames the old state to a hidden backup name before the copy takes the
// state's name, can leave the old state, whole, under that backup name. A state with other hard
// links, a state that another program holds open with write sharing (ReplaceFileW cannot replace it
// then), and a state whose folder takes no new file or has no room for a copy are written in place:
// the old bytes are kept, and put back if a write fails. A sharing violation, or a refusal from a
// scanner or indexer that holds the state for a moment, is tried again for about a second before
// the save gives up, and so is a name that is missing for the moment in which another editor's save
// puts its copy in place. A full path keeps its trailing dots and spaces, which only the `\\?\`
// form passes on.
namespace WindowsFileAccess {

// Opens for reading and writing where the state allows it, else read-only with the reason
// noted, and reads the state's first bytes in the same open.
FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into);

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StateFile::Reconcile &reconcile);

// The player's VirtualStore copy of a state under Program Files, or empty.
QString virtualStoreCopy(const QString &path);

} // namespace WindowsFileAccess
