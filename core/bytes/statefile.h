#pragma once

#include "fileoutcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <span>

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

// Every state begins with these bytes; a load notes a file that does not.
inline constexpr QByteArrayView Signature{"ZSNES Save State File"};

// Given the file's current bytes at each patch's span (zeros past its end), says whether
// they still show what the load showed. The save calls it with its lock held.
using StillAsLoaded = std::function<bool(const QList<QByteArray> &now)>;

// Reads each span in one read. Bytes beyond the end of the file read as zero. Never creates
// a file, and refuses what is not a regular file before opening it, since opening a FIFO
// for reading would block until some other program writes to it.
FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
// The same for one span of into.size() bytes, read straight into the caller's memory, which
// holds nothing to rely on where the read fails.
FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into);

// Writes the patches over the file's current bytes, extending it with zeros where a patch
// lies beyond its end; every other byte, the length, the holes of a sparse file and, on
// Linux, the owner, mode bits, extended attributes and ACLs stay. The new contents replace
// the old in one step once they are on disk, so a crash leaves either the old file or the
// new one whole, and success is reported only when the new contents are durable. Where the
// file must keep its identity (other hard links, an owner or group the saver cannot give a
// new file) or its folder takes no new file, only the patches' bytes are written in place,
// with room made first and the old bytes put back if a write fails. A file that is no longer
// there is reported, not created again.
// Where `stillAsLoaded` is given and says no, nothing is written and the outcome is
// ChangedOnDisk; an empty one means no check.
FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StillAsLoaded &stillAsLoaded = {});

// On Windows, where `path` lies under Program Files and the system keeps a redirected copy
// of it in the player's VirtualStore, the copy's path; elsewhere empty.
QString virtualStoreCopy(const QString &path);

// The span that each patch covers.
QList<FileSpan> spansOf(const QList<FilePatch> &patches);

// The furthest patch end, or 0.
qint64 endOf(const QList<FilePatch> &patches);

// Puts the patches' bytes into a block that stands at `blockOffset` of the file.
void applyPatches(QByteArray &block, qint64 blockOffset, const QList<FilePatch> &patches);

} // namespace StateFile
