#include "qtfileaccess.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>

namespace QtFileAccess {
namespace {

using Problem = FileOutcome::Problem;

constexpr qint64 BlockSize = 1 << 20;

FileOutcome failedAs(const QFileDevice &file, bool loading)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return FileOutcome::failed(Problem::WriteProtected, file.errorString());
    case QFileDevice::ResourceError:
        return FileOutcome::failed(Problem::NoRoom, file.errorString());
    default:
        if (!QFileInfo::exists(file.fileName()))
            return FileOutcome::failed(Problem::Missing, file.errorString());
        return FileOutcome::failed(loading ? Problem::Unreadable : Problem::Other,
                                   file.errorString());
    }
}

// The refusal of a path that cannot be a state, before anything opens it, since opening a
// FIFO would wait for a writer; Done where it can be one.
FileOutcome refusalOf(const QFileInfo &info)
{
    if (info.isDir())
        return FileOutcome::failed(Problem::Folder, {});
    if (info.exists() && !info.isFile())
        return FileOutcome::failed(Problem::NotAFile, {});
    return FileOutcome::done();
}

// Opens the state for reading and writing. Qt reports any refused open as an OpenError, so a
// refusal that still lets the file open for reading is taken for write protection; the file
// is then left open read-only. Done, or the failure of the open for reading and writing.
FileOutcome openForWriting(QFile &file, QIODevice::OpenMode extra = {})
{
    if (file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly | extra))
        return FileOutcome::done();
    const QString reason = file.errorString();
    if (file.error() == QFileDevice::PermissionsError ||
        file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly | extra))
        return FileOutcome::failed(Problem::WriteProtected, reason);
    return failedAs(file, false);
}

// Opens the state as a save would, and read-only with the note where that is refused; notes
// a file that does not begin as a state.
FileOutcome openForLoad(QFile &file)
{
    if (const FileOutcome refusal = refusalOf(QFileInfo(file.fileName())); !refusal.isDone())
        return refusal;
    FileOutcome outcome = openForWriting(file);
    if (outcome.problem() == Problem::WriteProtected && file.isOpen())
        outcome = FileOutcome::done().withWriteProtectedNote(outcome.reason());
    else if (!outcome.isDone())
        return FileOutcome::failed(outcome.problem() == Problem::Other ? Problem::Unreadable
                                                                       : outcome.problem(),
                                   outcome.reason());
    if (file.read(StateFile::Signature.size()) != StateFile::Signature)
        outcome = outcome.withNotAStateNote();
    return outcome.withLength(file.size());
}

// Reads the spans from the open file, zeros past its end.
bool readFrom(QFile &file, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    QList<QByteArray> chunks;
    chunks.reserve(spans.size());
    const qint64 size = file.size();
    for (const FileSpan &span : spans) {
        QByteArray chunk;
        if (span.offset < size) {
            const qint64 within = std::min(span.length, size - span.offset);
            if (!file.seek(span.offset) || (chunk = file.read(within)).size() != within)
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
        StateFile::applyPatches(block, at, patches);
        if (target.write(block) != block.size())
            return failedAs(target, false);
    }
    if (const qint64 end = StateFile::endOf(patches); end > size) {
        QByteArray tail(end - size, '\0');
        StateFile::applyPatches(tail, size, patches);
        if (target.write(tail) != tail.size())
            return failedAs(target, false);
    }
    if (!target.flush())
        return failedAs(target, false);
    return FileOutcome::done();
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
                return failedAs(file, false);
        }
        old.append(bytes);
    }
    for (qsizetype i = 0; i < patches.size(); ++i) {
        const FilePatch &patch = patches.at(i);
        // A write past the end fills the gap with zeros.
        const bool written =
            file.seek(patch.offset) && file.write(patch.bytes) == patch.bytes.size();
        if (!written || (i + 1 == patches.size() && !file.flush())) {
            const FileOutcome failure = failedAs(file, false);
            if (!restore(file, patches, old, i + 1, oldSize))
                return FileOutcome::damaged(failure.problem(), failure.reason());
            return failure;
        }
    }
    return FileOutcome::done();
}

} // namespace

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    QFile file(path);
    const FileOutcome outcome = openForLoad(file);
    if (!outcome.isDone())
        return outcome;
    if (!readFrom(file, spans, out))
        return failedAs(file, true);
    return outcome;
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    QList<QByteArray> read;
    const FileOutcome outcome = readSpans(path, {{offset, qint64(into.size())}}, &read);
    if (outcome.isDone())
        std::copy(read.constFirst().cbegin(), read.constFirst().cend(), into.begin());
    return outcome;
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StateFile::Reconcile &reconcile)
{
    const QFileInfo info(path);
    if (const FileOutcome refusal = refusalOf(info); !refusal.isDone())
        return refusal;
    // Opened for writing, so that write protection refuses the save as it does the in-place
    // write; through the link's target, so that a symbolic link stays a link.
    QFile source(info.exists() ? info.canonicalFilePath() : path);
    // Unbuffered, so that a write that fails fails at once, and a buffer that could not be
    // flushed is not written again over the old bytes being put back.
    if (const FileOutcome opened = openForWriting(source, QIODevice::Unbuffered); !opened.isDone())
        return opened;
    QList<FilePatch> toWrite = patches;
    if (reconcile) {
        QList<QByteArray> now;
        if (!readFrom(source, StateFile::spansOf(patches), &now))
            return failedAs(source, false);
        std::optional<QList<FilePatch>> reconciled = reconcile(now);
        if (!reconciled)
            return FileOutcome::changedOnDisk();
        toWrite = std::move(*reconciled);
    }

    QSaveFile target(source.fileName());
    if (!target.open(QIODevice::WriteOnly)) {
        // The folder takes no new file, but the file itself is writable: only the fields'
        // bytes are written, in place.
        return writeInPlace(source, toWrite);
    }
    if (const FileOutcome copied = copyWithPatches(source, target, toWrite); !copied.isDone()) {
        target.cancelWriting();
        return copied;
    }
    // Some systems cannot replace a file that is still open.
    source.close();
    if (!target.commit())
        return failedAs(target, false);
    return FileOutcome::done();
}

} // namespace QtFileAccess
