#include "statefile.h"
#include "posixfileaccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace StateFile {
#ifndef CORVANTA_POSIX_FILE_ACCESS
namespace {

using Problem = FileOutcome::Problem;

// Elsewhere than on Linux the file is replaced through QSaveFile, which keeps the
// permissions but not the owner or the attributes, and does not check its sync.

FileOutcome failedAs(const QFileDevice &file, bool loading)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return FileOutcome::failed(Problem::WriteProtected, file.errorString());
    case QFileDevice::ResourceError:
        return FileOutcome::failed(Problem::NoRoom, file.errorString());
    case QFileDevice::ReadError:
        return FileOutcome::failed(loading ? Problem::Unreadable : Problem::Other,
                                   file.errorString());
    default:
        if (!QFileInfo::exists(file.fileName()))
            return FileOutcome::failed(Problem::Missing, file.errorString());
        return FileOutcome::failed(loading ? Problem::Unreadable : Problem::Other,
                                   file.errorString());
    }
}

// A refusal of a path before it is opened, or Done.
FileOutcome refusalOf(const QFileInfo &info)
{
    if (info.isDir())
        return FileOutcome::failed(Problem::Folder, {});
    if (info.exists() && !info.isFile())
        return FileOutcome::failed(Problem::NotAFile, {});
    return FileOutcome::done();
}

// Opens the state for reading and writing, and read-only where that is refused, with the note.
FileOutcome openForLoad(QFile &file)
{
    if (const FileOutcome refusal = refusalOf(QFileInfo(file.fileName())); !refusal.isDone())
        return refusal;
    FileOutcome outcome = FileOutcome::done();
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly)) {
        if (file.error() != QFileDevice::PermissionsError && QFileInfo::exists(file.fileName()))
            return failedAs(file, true);
        outcome = outcome.withWriteProtectedNote(file.errorString());
        if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly))
            return failedAs(file, true);
    }
    if (file.read(Signature.size()) != Signature)
        outcome = outcome.withNotAStateNote();
    return outcome;
}

// Reads the spans from the open file, zeros past its end.
bool readFrom(QFile &file, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    QList<QByteArray> chunks;
    chunks.reserve(spans.size());
    for (const FileSpan &span : spans) {
        QByteArray chunk;
        if (span.offset < file.size()) {
            if (!file.seek(span.offset))
                return false;
            chunk = file.read(span.length);
            if (file.error() != QFileDevice::NoError)
                return false;
        }
        chunk.append(span.length - chunk.size(), '\0');
        chunks.append(chunk);
    }
    *out = chunks;
    return true;
}

// Copies the file block by block, so that a file of any size needs little memory. Every
// write and the final flush are checked, since commit() can report success after a short
// write or a failed flush.
FileOutcome copyWithPatches(QFile &source, QSaveFile &target, const QList<FilePatch> &patches)
{
    constexpr qint64 BlockSize = 1 << 20;
    const qint64 size = source.size();
    if (!source.seek(0))
        return failedAs(source, false);
    for (qint64 at = 0; at < size; at += BlockSize) {
        const qint64 wanted = std::min(BlockSize, size - at);
        QByteArray block = source.read(wanted);
        if (block.size() != wanted)
            return source.error() != QFileDevice::NoError
                       ? failedAs(source, false)
                       : FileOutcome::failed(Problem::Changed, {});
        applyPatches(block, at, patches);
        if (target.write(block) != block.size())
            return failedAs(target, false);
    }
    if (const qint64 end = endOf(patches); end > size) {
        QByteArray tail(end - size, '\0');
        applyPatches(tail, size, patches);
        if (target.write(tail) != tail.size())
            return failedAs(target, false);
    }
    if (!target.flush())
        return failedAs(target, false);
    return FileOutcome::done();
}

FileOutcome patchInPlace(QFile &file, const QList<FilePatch> &patches)
{
    for (const FilePatch &patch : patches) {
        if (!file.seek(patch.offset) || file.write(patch.bytes) != patch.bytes.size())
            return failedAs(file, false);
    }
    if (!file.flush())
        return failedAs(file, false);
    return FileOutcome::done();
}

FileOutcome writeThroughQt(const QString &path, const QList<FilePatch> &patches,
                           const StillAsLoaded &stillAsLoaded)
{
    const QFileInfo info(path);
    if (const FileOutcome refusal = refusalOf(info); !refusal.isDone())
        return refusal;
    // Opened for writing, so that write protection refuses the save as it does the in-place
    // write.
    QFile source(path);
    if (!source.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return failedAs(source, false);
    if (stillAsLoaded) {
        QList<QByteArray> now;
        if (!readFrom(source, spansOf(patches), &now))
            return failedAs(source, false);
        if (!stillAsLoaded(now))
            return FileOutcome::changedOnDisk();
    }

    // Writing to the link's target keeps a symbolic link a link.
    QSaveFile target(info.canonicalFilePath());
    if (!target.open(QIODevice::WriteOnly)) {
        // The folder cannot take a temporary file, but the file itself may still be
        // writable: then only the fields' bytes are written, in place.
        return patchInPlace(source, patches);
    }
    if (const FileOutcome copied = copyWithPatches(source, target, patches); !copied.isDone()) {
        target.cancelWriting();
        return copied;
    }
    // Windows cannot replace a file that is still open.
    source.close();
    if (!target.commit())
        return failedAs(target, false);
    return FileOutcome::done();
}

} // namespace
#endif

qint64 endOf(const QList<FilePatch> &patches)
{
    qint64 end = 0;
    for (const FilePatch &patch : patches)
        end = std::max(end, patch.offset + patch.bytes.size());
    return end;
}

void applyPatches(QByteArray &block, qint64 blockOffset, const QList<FilePatch> &patches)
{
    const qint64 blockEnd = blockOffset + block.size();
    for (const FilePatch &patch : patches) {
        const qint64 from = std::max(patch.offset, blockOffset);
        const qint64 to = std::min(patch.offset + patch.bytes.size(), blockEnd);
        if (from < to)
            block.replace(from - blockOffset, to - from,
                          QByteArrayView(patch.bytes).sliced(from - patch.offset, to - from));
    }
}

QList<FileSpan> spansOf(const QList<FilePatch> &patches)
{
    QList<FileSpan> spans;
    spans.reserve(patches.size());
    for (const FilePatch &patch : patches)
        spans.append({patch.offset, patch.bytes.size()});
    return spans;
}

FileOutcome readSpans(const QByteArray &nativePath, const QList<FileSpan> &spans,
                      QList<QByteArray> *out)
{
#ifdef CORVANTA_POSIX_FILE_ACCESS
    return PosixFileAccess::readSpans(nativePath, spans, out);
#else
    QFile file(QFile::decodeName(nativePath));
    const FileOutcome outcome = openForLoad(file);
    if (!outcome.isDone())
        return outcome;
    if (!readFrom(file, spans, out))
        return failedAs(file, true);
    return outcome;
#endif
}

FileOutcome readSpan(const QByteArray &nativePath, qint64 offset, std::span<char> into)
{
#ifdef CORVANTA_POSIX_FILE_ACCESS
    return PosixFileAccess::readSpan(nativePath, offset, into);
#else
    QList<QByteArray> read;
    const FileOutcome outcome = readSpans(nativePath, {{offset, qint64(into.size())}}, &read);
    if (outcome.isDone())
        std::copy(read.constFirst().cbegin(), read.constFirst().cend(), into.begin());
    return outcome;
#endif
}

FileOutcome writePatches(const QByteArray &nativePath, const QList<FilePatch> &patches,
                         const StillAsLoaded &stillAsLoaded)
{
#ifdef CORVANTA_POSIX_FILE_ACCESS
    return PosixFileAccess::writePatches(nativePath, patches, stillAsLoaded);
#else
    return writeThroughQt(QFile::decodeName(nativePath), patches, stillAsLoaded);
#endif
}

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    return readSpans(QFile::encodeName(path), spans, out);
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    return readSpan(QFile::encodeName(path), offset, into);
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StillAsLoaded &stillAsLoaded)
{
    return writePatches(QFile::encodeName(path), patches, stillAsLoaded);
}

} // namespace StateFile
