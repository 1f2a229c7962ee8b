#include "posixfileaccess.h"

#ifdef CORVANTA_POSIX_FILE_ACCESS

#include "posixcalls.h"
#include "posixinplace.h"
#include "posixreplace.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace PosixFileAccess {
namespace {

using namespace PosixCalls;
using PosixReplace::Replacement;

// Saves that find the state changed under them start over this many times at most.
constexpr int Attempts = 5;

// Fills `into` from `offset` of the open file, zeros past its end; 0 or the errno.
int readAt(int fd, const struct stat &st, qint64 offset, std::span<char> into)
{
    const qint64 length = qint64(into.size());
    const qint64 within = std::clamp<qint64>(st.st_size - offset, 0, length);
    qint64 got = 0;
    if (within > 0) {
        if (const int error = readFully(fd, into.data(), within, offset, &got))
            return error;
    }
    std::memset(into.data() + got, 0, size_t(length - got));
    return 0;
}

bool isWriteRefusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

// Opens the state for a load, as a save would open it, and read-only where that is refused;
// notes both the refusal and a file that does not begin as a state does.
FileOutcome openForLoad(const QByteArray &path, Fd *fd, struct stat *st)
{
    FileOutcome outcome = FileOutcome::done();
    int error = openState(path, O_RDWR, fd, st);
    if (error && isWriteRefusal(error)) {
        outcome = outcome.withWriteProtectedNote(qt_error_string(error));
        error = openState(path, O_RDONLY, fd, st);
    }
    if (error)
        return failedWith(error, true);
    if (const FileOutcome refusal = refusalOfType(*st); !refusal.isDone())
        return refusal;
    char head[StateFile::Signature.size()];
    if ((error = readAt(fd->get(), *st, 0, head)))
        return failedWith(error, true);
    if (QByteArrayView(head, sizeof head) != StateFile::Signature)
        outcome = outcome.withNotAStateNote();
    return outcome.withLength(st->st_size);
}

// The file's bytes now at each patch's span.
int currentBytes(int fd, const struct stat &st, const QList<FilePatch> &patches,
                 QList<QByteArray> *now)
{
    for (const FilePatch &patch : patches) {
        QByteArray bytes(patch.bytes.size(), Qt::Uninitialized);
        if (const int error = readAt(fd, st, patch.offset, {bytes.data(), size_t(bytes.size())}))
            return error;
        now->append(bytes);
    }
    return 0;
}

enum class Locked { Yes, Again, Failed };

// Locks the state open in `fd` and looks at it again, now that no save of ours changes it;
// Again where the name no longer holds the file that was opened.
Locked lockAndLook(const QByteArray &path, int fd, struct stat *st, FileOutcome *failure)
{
    if (const int error = lockWhole(fd); error && !lockIsUnsupported(error)) {
        *failure = failedWith(error);
        return Locked::Failed;
    }
    struct stat named = {};
    if (::fstat(fd, st) != 0 || ::stat(path.constData(), &named) != 0) {
        *failure = failedWith(errno);
        return Locked::Failed;
    }
    return sameFile(named, *st) && st->st_nlink > 0 ? Locked::Yes : Locked::Again;
}

} // namespace

FileOutcome readSpans(const QByteArray &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    Fd fd;
    struct stat st = {};
    const FileOutcome outcome = openForLoad(path, &fd, &st);
    if (!outcome.isDone())
        return outcome;
    QList<QByteArray> chunks;
    chunks.reserve(spans.size());
    for (const FileSpan &span : spans) {
        QByteArray chunk(span.length, Qt::Uninitialized);
        if (const int error =
                readAt(fd.get(), st, span.offset, {chunk.data(), size_t(span.length)}))
            return failedWith(error, true);
        chunks.append(chunk);
    }
    *out = chunks;
    return outcome;
}

FileOutcome readSpan(const QByteArray &path, qint64 offset, std::span<char> into)
{
    Fd fd;
    struct stat st = {};
    const FileOutcome outcome = openForLoad(path, &fd, &st);
    if (!outcome.isDone())
        return outcome;
    if (const int error = readAt(fd.get(), st, offset, into))
        return failedWith(error, true);
    return outcome;
}

FileOutcome writePatches(const QByteArray &path, const QList<FilePatch> &patches,
                         const StateFile::Reconcile &reconcile)
{
    ignoreFileSizeSignal();
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        // Opened for writing even where a copy replaces it, so that write protection refuses
        // the save in every route alike.
        Fd fd;
        struct stat st = {};
        if (const int error = openState(path, O_RDWR, &fd, &st))
            return failedWith(error);
        if (const FileOutcome refusal = refusalOfType(st); !refusal.isDone())
            return refusal;
        FileOutcome failure = FileOutcome::done();
        switch (lockAndLook(path, fd.get(), &st, &failure)) {
        case Locked::Failed:
            return failure;
        case Locked::Again:
            continue;
        case Locked::Yes:
            break;
        }
        QList<FilePatch> toWrite = patches;
        if (reconcile) {
            QList<QByteArray> now;
            if (const int error = currentBytes(fd.get(), st, patches, &now))
                return failedWith(error);
            std::optional<QList<FilePatch>> reconciled = reconcile(now);
            if (!reconciled)
                return FileOutcome::changedOnDisk();
            toWrite = std::move(*reconciled);
        }

        // A file with other names keeps them only if it keeps its inode, and needs no folder.
        if (st.st_nlink > 1)
            return PosixInPlace::writeInPlace(fd, st, toWrite);
        const QByteArray realPath = realPathOf(fd.get(), st);
        if (realPath.isEmpty())
            continue;
        const QByteArray folderPath =
            realPath.left(std::max<qsizetype>(1, realPath.lastIndexOf('/')));
        const Fd folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
        if (!folder.isOpen())
            return PosixInPlace::writeInPlace(fd, st, toWrite);
        const Replacement replaced = PosixReplace::replaceByCopy(
            fd.get(), st, folder.get(), realPath.mid(realPath.lastIndexOf('/') + 1), toWrite);
        switch (replaced.next) {
        case Replacement::Next::Finished:
            return replaced.outcome;
        case Replacement::Next::InPlace:
            return PosixInPlace::writeInPlace(fd, st, toWrite);
        case Replacement::Next::Again:
            continue;
        }
    }
    return FileOutcome::failed(FileOutcome::Problem::Changed, {});
}

} // namespace PosixFileAccess

#endif
