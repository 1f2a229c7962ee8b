#include "qtfileaccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <optional>

namespace QtFileAccess {
namespace {

constexpr qint64 BlockSize = 1 << 20;

// The refusal of a path that cannot be a state, before anything opens it, since opening a
// FIFO would wait for a writer; nullopt where it can be one.
std::optional<FileOutcome> refusalOf(const QFileInfo &info)
{
    if (!info.exists()) {
        // The open says why in the system's words.
        QFile file(info.filePath());
        const bool appeared = file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly);
        return FileOutcome::failed(FileOutcome::Problem::Missing,
                                   appeared ? QString() : file.errorString());
    }
    if (info.isDir())
        return FileOutcome::failed(FileOutcome::Problem::Folder, {});
    if (!info.isFile())
        return FileOutcome::failed(FileOutcome::Problem::NotAFile, {});
    return std::nullopt;
}

// Fills each span from the open file, zeros past its end; false where a read failed.
bool readInto(QFile &file, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    const qint64 size = file.size();
    out->clear();
    for (const FileSpan &span : spans) {
        QByteArray chunk;
        if (span.offset < size) {
            if (!file.seek(span.offset))
                return false;
            chunk = file.read(std::min(span.length, size - span.offset));
            if (chunk.size() != std::min(span.length, size - span.offset))
                return false;
        }
        chunk.append(span.length - chunk.size(), '\0');
        out->append(chunk);
    }
    return true;
}

// Opens for reading and writing where the system allows it, else for reading with the reason
// of the refusal, then reads the spans and the state's first bytes in the same open.
FileOutcome load(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    if (const auto refusal = refusalOf(QFileInfo(path)))
        return *refusal;
    QFile file(path);
    QString refusedWrite;
    if (!file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered)) {
        refusedWrite = file.errorString();
        if (!file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return FileOutcome::failed(FileOutcome::Problem::Unreadable, file.errorString());
    }
    QList<FileSpan> wanted = spans;
    wanted.append({0, StateFile::Signature.size()});
    QList<QByteArray> read;
    if (!readInto(file, wanted, &read))
        return FileOutcome::failed(FileOutcome::Problem::Unreadable, file.errorString());
    const QByteArray head = read.takeLast();
    const bool notAState =
        file.size() < StateFile::Signature.size() || QByteArrayView(head) != StateFile::Signature;
    *out = read;
    return FileOutcome::loaded(refusedWrite, notAState);
}

// Copies the source with the patches put in, block by block, so that a state of any size
// needs little memory; every write and the final flush are checked, since commit() can
// report success after a short write or a failed flush.
QString copyWithPatches(QFile &source, QSaveFile &target, const QList<FilePatch> &patches)
{
    const qint64 size = source.size();
    for (qint64 at = 0; at < size; at += BlockSize) {
        const qint64 wanted = std::min(BlockSize, size - at);
        if (!source.seek(at))
            return source.errorString();
        QByteArray block = source.read(wanted);
        if (block.size() != wanted)
            return source.errorString();
        StateFile::applyPatches(block, at, patches);
        if (target.write(block) != block.size())
            return target.errorString();
    }
    if (const qint64 end = StateFile::endOf(patches); end > size) {
        QByteArray tail(end - size, '\0');
        StateFile::applyPatches(tail, size, patches);
        if (target.write(tail) != tail.size())
            return target.errorString();
    }
    if (!target.flush())
        return target.errorString();
    return {};
}

// Puts the old bytes of the first `count` patches back and the old length; false where that
// failed too.
bool restore(QFile &file, const QList<FilePatch> &patches, const QList<QByteArray> &old,
             qsizetype count, qint64 oldSize)
{
    bool whole = true;
    for (qsizetype i = 0; i < count; ++i)
        if (!old.at(i).isEmpty())
            whole = file.seek(patches.at(i).offset) && file.write(old.at(i)) == old.at(i).size() &&
                    whole;
    if (file.size() != oldSize)
        whole = file.resize(oldSize) && whole;
    return file.flush() && whole;
}

// The only copy is written: one write per patch, those within the file before those that
// lengthen it, and every old byte put back where a write fails.
FileOutcome writeInPlace(QFile &file, QList<FilePatch> patches)
{
    std::stable_sort(patches.begin(), patches.end(), [](const FilePatch &a, const FilePatch &b) {
        return a.offset + a.bytes.size() < b.offset + b.bytes.size();
    });
    const qint64 oldSize = file.size();
    QList<QByteArray> old;
    for (const FilePatch &patch : patches) {
        QByteArray bytes;
        if (patch.offset < oldSize) {
            const qint64 within = std::min<qint64>(patch.bytes.size(), oldSize - patch.offset);
            if (!file.seek(patch.offset) || (bytes = file.read(within)).size() != within)
                return FileOutcome::failed(FileOutcome::Problem::Other, file.errorString());
        }
        old.append(bytes);
    }
    for (qsizetype i = 0; i < patches.size(); ++i) {
        const FilePatch &patch = patches.at(i);
        // A write past the end fills the gap with zeros.
        const bool written =
            file.seek(patch.offset) && file.write(patch.bytes) == patch.bytes.size();
        if (!written || (i + 1 == patches.size() && !file.flush())) {
            const QString reason = file.errorString();
            const bool restored = restore(file, patches, old, i + 1, oldSize);
            return FileOutcome::failed(FileOutcome::Problem::Other, reason, !restored);
        }
    }
    return FileOutcome::done();
}

} // namespace

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    return load(path, spans, out);
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    QList<QByteArray> read;
    const FileOutcome outcome = load(path, {{offset, qint64(into.size())}}, &read);
    if (outcome.isDone())
        std::copy(read.constFirst().cbegin(), read.constFirst().cend(), into.begin());
    return outcome;
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StateFile::StillAsLoaded &stillAsLoaded)
{
    const QFileInfo info(path);
    if (const auto refusal = refusalOf(info))
        return *refusal;

    // Writing to the link's target keeps a symbolic link a link.
    QFile source(info.canonicalFilePath());
    if (!source.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
        return FileOutcome::failed(FileOutcome::Problem::WriteProtected, source.errorString());
    if (stillAsLoaded) {
        QList<QByteArray> now;
        if (!readInto(source, StateFile::spansOf(patches), &now))
            return FileOutcome::failed(FileOutcome::Problem::Other, source.errorString());
        if (!stillAsLoaded(now))
            return FileOutcome::changedOnDisk();
    }

    QSaveFile target(source.fileName());
    target.setDirectWriteFallback(false);
    if (!target.open(QIODevice::WriteOnly))
        return writeInPlace(source, patches);
    if (const QString failure = copyWithPatches(source, target, patches); !failure.isEmpty()) {
        target.cancelWriting();
        return FileOutcome::failed(FileOutcome::Problem::Other, failure);
    }
    source.close();
    if (!target.commit())
        return FileOutcome::failed(FileOutcome::Problem::Other, target.errorString());
    return FileOutcome::done();
}

} // namespace QtFileAccess
