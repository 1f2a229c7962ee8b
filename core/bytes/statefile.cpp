#include "statefile.h"
#include "posixfileaccess.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace StateFile {
#ifndef __linux__
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("StateFile", text);
}

// Reason for refusing a path before it is opened, or empty.
QString refusalOf(const QFileInfo &info)
{
    if (info.isDir())
        return tr("It is a folder, not a file.");
    if (info.exists() && !info.isFile())
        return tr("It is not a regular file.");
    return {};
}

// Elsewhere than on Linux the file is replaced through QSaveFile, which keeps the
// permissions but not the owner or the attributes, and does not check its sync.

// Copies the file block by block, so that a file of any size needs little memory, and
// returns the reason of a failure or an empty text. Every write and the final flush are
// checked, since commit() can report success after a short write or a failed flush.
QString copyWithPatches(QFile &source, QSaveFile &target, const QList<FilePatch> &patches)
{
    constexpr qint64 BlockSize = 1 << 20;
    const qint64 size = source.size();
    for (qint64 at = 0; at < size; at += BlockSize) {
        const qint64 wanted = std::min(BlockSize, size - at);
        QByteArray block = source.read(wanted);
        if (block.size() != wanted)
            return source.error() != QFileDevice::NoError ? source.errorString()
                                                          : tr("The file changed while saving.");
        applyPatches(block, at, patches);
        if (target.write(block) != block.size())
            return target.errorString();
    }
    if (const qint64 end = endOf(patches); end > size) {
        QByteArray tail(end - size, '\0');
        applyPatches(tail, size, patches);
        if (target.write(tail) != tail.size())
            return target.errorString();
    }
    if (!target.flush())
        return target.errorString();
    return {};
}

FileOutcome patchInPlace(const QString &path, const QList<FilePatch> &patches,
                         const QString &whyNotReplaced)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly))
        return FileOutcome::failed(whyNotReplaced);
    for (const FilePatch &patch : patches) {
        if (!file.seek(patch.offset) || file.write(patch.bytes) != patch.bytes.size())
            return FileOutcome::failed(file.errorString());
    }
    if (!file.flush())
        return FileOutcome::failed(file.errorString());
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

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
#ifdef __linux__
    return PosixFileAccess::readSpans(path, spans, out);
#else
    const QString refusal = refusalOf(QFileInfo(path));
    if (!refusal.isEmpty())
        return FileOutcome::failed(refusal);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileOutcome::failed(file.errorString());

    QList<QByteArray> chunks;
    chunks.reserve(spans.size());
    for (const FileSpan &span : spans) {
        QByteArray chunk;
        if (span.offset < file.size()) {
            if (!file.seek(span.offset))
                return FileOutcome::failed(file.errorString());
            chunk = file.read(span.length);
            if (file.error() != QFileDevice::NoError)
                return FileOutcome::failed(file.errorString());
        }
        chunk.append(span.length - chunk.size(), '\0');
        chunks.append(chunk);
    }
    *out = chunks;
    return FileOutcome::done();
#endif
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
#ifdef __linux__
    return PosixFileAccess::readSpan(path, offset, into);
#else
    QList<QByteArray> read;
    const FileOutcome outcome = readSpans(path, {{offset, qint64(into.size())}}, &read);
    if (outcome.isDone())
        std::copy(read.constFirst().cbegin(), read.constFirst().cend(), into.begin());
    return outcome;
#endif
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches)
{
#ifdef __linux__
    return PosixFileAccess::writePatches(path, patches);
#else
    const QFileInfo info(path);
    const QString refusal = refusalOf(info);
    if (!refusal.isEmpty())
        return FileOutcome::failed(refusal);

    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return FileOutcome::failed(source.errorString());

    // Writing to the link's target keeps a symbolic link a link.
    QSaveFile target(info.canonicalFilePath());
    if (!target.open(QIODevice::WriteOnly)) {
        // The folder cannot take a temporary file, but the file itself may still be
        // writable: then only the fields' bytes are written, in place.
        const QString reason = target.errorString();
        source.close();
        return patchInPlace(info.canonicalFilePath(), patches, reason);
    }
    const QString failure = copyWithPatches(source, target, patches);
    if (!failure.isEmpty()) {
        target.cancelWriting();
        return FileOutcome::failed(failure);
    }
    if (!target.commit())
        return FileOutcome::failed(target.errorString());
    return FileOutcome::done();
#endif
}

} // namespace StateFile
