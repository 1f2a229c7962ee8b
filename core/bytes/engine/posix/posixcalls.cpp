/*
 * Wraps the system calls made on a state so that a signal doesn't cut a transfer short and a
 * failure comes back as a number. openState() hands over an open descriptor with its struct stat,
 * which refusalOfType(), lookOf() and realPathOf() then work from. problemOf() and the fault
 * functions turn an errno into the kind of problem and the reason to show.
 */
#include "posixcalls.h"

#include <QHash>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace PosixCalls {

Fd::~Fd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int Fd::close()
{
    // The member is emptied first, so that the destructor can't close the same number again after
    // another open has been given it.
    const int fd = std::exchange(m_fd, -1);
    return ::close(fd) == 0 || errno == EINTR ? 0 : errno;
}

int readFully(int fd, char *into, qint64 length, qint64 offset, qint64 *got)
{
    *got = 0;
    while (*got < length) {
        const ssize_t n = ::pread(fd, into + *got, size_t(length - *got), offset + *got);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // The file ended early: this is still success, and only *got tells the caller that fewer
        // bytes came.
        if (n == 0)
            break;
        *got += n;
    }
    return 0;
}

int writeFully(int fd, const char *from, qint64 length, qint64 offset)
{
    for (qint64 done = 0; done < length;) {
        const ssize_t n = ::pwrite(fd, from + done, size_t(length - done), offset + done);
        if (n < 0 && errno == EINTR)
            continue;
        // A write of 0 bytes sets no errno, so EIO stands in; going on instead could loop forever.
        if (n <= 0)
            return n < 0 ? errno : EIO;
        done += n;
    }
    return 0;
}

namespace {

// Fits calls that return 0 on success and set errno otherwise.
template <typename Call> int retried(Call call)
{
    int result;
    do
        result = call();
    while (result != 0 && errno == EINTR);
    return result == 0 ? 0 : errno;
}

} // namespace

int syncFile(int fd)
{
    return retried([fd] { return ::fsync(fd); });
}

int syncData(int fd)
{
    return retried([fd] { return ::fdatasync(fd); });
}

int truncateTo(int fd, qint64 length)
{
    return retried([=] { return ::ftruncate(fd, off_t(length)); });
}

int reserve(int fd, int mode, qint64 offset, qint64 length)
{
    return retried([=] { return ::fallocate(fd, mode, off_t(offset), off_t(length)); });
}

int openState(const QByteArray &path, int flags, Fd *fd, struct stat *st)
{
    int opened;
    do
        opened = ::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    while (opened < 0 && errno == EINTR);
    if (opened < 0)
        return errno;
    *fd = Fd(opened);
    // *fd already owns the descriptor, so after a failing fstat() it stays open until the caller's
    // Fd closes it.
    return ::fstat(fd->get(), st) == 0 ? 0 : errno;
}

int lockWhole(int fd)
{
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    // The zeroed fields count: a start and length of 0 cover the file to its end however far it
    // grows, and l_pid must be 0 for this kind of lock.
    const int error = retried([&] { return ::fcntl(fd, F_OFD_SETLKW, &whole); });
    const bool unsupported =
        error == EINVAL || error == ENOLCK || error == EOPNOTSUPP || error == ENOSYS;
    return unsupported ? 0 : error;
}

QByteArray realPathOf(int fd, const struct stat &st)
{
    char buffer[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), buffer, sizeof buffer);
    // readlink() cuts a long path without an error, so a full buffer is taken as too long. Pipes
    // and sockets have links such as "pipe:[123]", which don't begin with a slash.
    if (n <= 0 || n >= ssize_t(sizeof buffer) || buffer[0] != '/')
        return {};
    // A deleted file's link ends in " (deleted)", which names nothing or something else: the
    // name must still hold this very file.
    const QByteArray path(buffer, n);
    struct stat named = {};
    if (::stat(path.constData(), &named) != 0 || !sameFile(named, st))
        return {};
    return path;
}

bool sameFile(const struct stat &a, const struct stat &b)
{
    // An inode number is unique only within its device, so both must match.
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

FileOutcome::Problem problemOf(int error)
{
    using Problem = FileOutcome::Problem;
    static const QHash<int, Problem> problems{
        {ENOENT, Problem::Missing},       {ENOTDIR, Problem::Missing},
        {EISDIR, Problem::Folder},        {EACCES, Problem::WriteProtected},
        {EPERM, Problem::WriteProtected}, {EROFS, Problem::WriteProtected},
        {ETXTBSY, Problem::InUse},        {EBUSY, Problem::InUse},
        {EAGAIN, Problem::InUse},         {ENOSPC, Problem::NoRoom},
        {EDQUOT, Problem::NoRoom},        {EFBIG, Problem::NoRoom},
    };
    // An errno outside the table, such as EIO, becomes Other.
    return problems.value(error, Problem::Other);
}

Fault faultOf(int error)
{
    return error ? Fault::failed(problemOf(error), qt_error_string(error)) : Fault();
}

// Another save holds a lease on the state (see posixlease.h): this open has started its break,
// which that save answers at once by giving the lease up. Other holders lose theirs when the
// system's break time runs out.
Fault openFaultOf(int error)
{
    if (error != EWOULDBLOCK)
        return faultOf(error);
    // EWOULDBLOCK equals EAGAIN on Linux, so problemOf() would also say InUse; what this adds is
    // the Busy fact.
    return {Fault::Fact::Busy, FileOutcome::Problem::InUse, qt_error_string(error)};
}

Fault refusalOfType(const struct stat &st)
{
    if (S_ISDIR(st.st_mode))
        return Fault::failed(FileOutcome::Problem::Folder, qt_error_string(EISDIR));
    // No errno stands for this case, so the reason stays empty.
    if (!S_ISREG(st.st_mode))
        return Fault::failed(FileOutcome::Problem::NotAFile, {});
    return {};
}

FileLook lookOf(const struct stat &st)
{
    const auto bytesOf = [](const auto &...values) {
        // The space keeps neighbouring numbers apart: 8 and 12 give "8 12 ", 81 and 2 give "81 2
        // ", where both would otherwise read "812".
        QByteArray bytes;
        ((bytes += QByteArray::number(qint64(values)) + ' '), ...);
        return bytes;
    };
    return {st.st_size, qint64(st.st_nlink), bytesOf(st.st_dev, st.st_ino),
            bytesOf(st.st_mtim.tv_sec, st.st_mtim.tv_nsec),
            bytesOf(st.st_ctim.tv_sec, st.st_ctim.tv_nsec)};
}

void ignoreFileSizeSignal()
{
    static const bool once = [] {
        struct sigaction current = {};
        // Only the default action is replaced, so a handler installed elsewhere stays. The static
        // makes later calls do nothing.
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace PosixCalls
