#pragma once

#include "fileoutcome.h"

#include <QByteArray>
#include <QList>
#include <QString>

// A run of bytes at a byte offset (from 0) of a save-state file.
struct FileSpan
{
    qint64 offset = 0;
    qint64 length = 0;
};

struct FilePatch
{
    qint64 offset = 0;
    QByteArray bytes;
};

// Byte-level access to a save-state file by path. The file is open only inside one call.
namespace StateFile {

// Reads each span in one read. Bytes beyond the end of the file read as zero. Never creates
// a file, and refuses what is not a regular file before opening it, since opening a FIFO
// for reading would block until some other program writes to it.
FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);

// Writes the patches over the file's current bytes, extending it with zeros where a patch
// lies beyond its end; every other byte, the length and the permissions stay. The new
// contents replace the old in one step, so a crash leaves either the old file or the new
// one whole. Where the folder cannot take the new contents beside the old, only the
// patches' bytes are written in place. A file that is no longer there is reported, not
// created again.
FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches);

} // namespace StateFile
