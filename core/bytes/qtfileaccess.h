#pragma once

#include "statefile.h"

// The state file's access through Qt's files alone, for systems that are neither Linux nor
// Windows. A load opens the state for reading and writing as a save would, and read-only with
// the note where that is refused. A save opens the state for reading and writing first, so
// that it refuses what the system refuses to write, reads the state's current bytes for the
// caller's check, and closes the state before QSaveFile puts the patched copy in its place,
// since some systems cannot replace a file that is held open. The copy keeps the permissions
// but not the owner, the attributes or other hard links, and nothing locks out another writer
// meanwhile. Where the folder takes no new file, the patches are written in place: the old
// bytes are kept and put back if a write fails.
namespace QtFileAccess {

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into);
FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StateFile::Reconcile &reconcile);

} // namespace QtFileAccess
