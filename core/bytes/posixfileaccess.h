#pragma once

#include "statefile.h"

// The state file's access through the system's own calls, on Linux: each result is checked,
// every reason is given in the system's words, and a save keeps the file's owner, mode bits,
// extended attributes and ACLs. StateFile uses it there; elsewhere it falls back to Qt's files.
namespace PosixFileAccess {

// One open, one fstat, one pread for each span that lies within the file, one close.
FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
// The same for one span, read straight into the caller's memory.
FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into);

// Replaces the file by a patched copy that is on disk before it takes the file's name. Where
// the folder takes no new file, or where the copy could not carry the file's owner, group or
// attributes, or the file has other names, writes the patches in place under guard instead:
// room first, old bytes kept, put back if any write fails.
FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches);

} // namespace PosixFileAccess
