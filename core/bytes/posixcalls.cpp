/*
 * Wraps Linux file calls so that callers get owned descriptors, complete transfers and failures
 * worded for display. openRegular hands out a descriptor with its stat, and readFully and
 * writeFully then work at explicit offsets without moving the file position. Those two return an
 * errno, with 0 for success, while openRegular returns a text that is empty on success.
 */
#include "posixcalls.h"

#ifdef __linux__

#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <unistd.h>

namespace PosixCalls {

using namespace Qt::StringLiterals;

Fd::~Fd()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

int Fd::close()
{
    // The member is emptied before the call, so that the destructor cannot close the same number
    // again after the system has given it to another file.
    const int fd = std::exchange(m_fd, -1);
    return ::close(fd) == 0 ? 0 : errno;
}

QList<Range> mergedRanges(QList<Range> ranges, qint64 gap)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const Range &a, const Range &b) { return a.from < b.from; });
    QList<Range> runs;
    for (const Range &r : ranges) {
        if (r.to <= r.from)
            continue;
        // Sorted by start, a range can only meet the last run. With a gap of 2, [0,4) and [6,8)
        // become [0,8), since 6 <= 4 + 2. The larger end is kept, so that [2,4) inside [0,10) does
        // not shorten it.
        if (!runs.isEmpty() && r.from <= runs.last().to + gap)
            runs.last().to = std::max(runs.last().to, r.to);
        else
            runs.append(r);
    }
    return runs;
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
        if (n == 0)
            break;
        *got += n;
    }
    return 0;
}

int writeFully(int fd, const char *from, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, from, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        // A write that takes nothing and sets no error would be repeated for ever, so it ends as
        // EIO.
        if (n == 0)
            return EIO;
        from += n;
        offset += n;
        length -= n;
    }
    return 0;
}

QString tr(const char *text)
{
    return QCoreApplication::translate("StateFile", text);
}

QString displayName(const QByteArray &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

QString failure(const QString &what, int error)
{
    return what + u": "_s + qt_error_string(error) + u'.';
}

QString openRegular(const QByteArray &path, int flags, Fd *fd, struct stat *st)
{
    *fd = Fd(::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd->isOpen())
        return failure(tr("Could not open \u201c%1\u201d").arg(displayName(path)), errno);
    if (::fstat(fd->get(), st) != 0)
        return failure(tr("Could not look at \u201c%1\u201d").arg(displayName(path)), errno);
    if (S_ISDIR(st->st_mode))
        return tr("\u201c%1\u201d is a folder, not a file.").arg(displayName(path));
    if (!S_ISREG(st->st_mode))
        return tr("\u201c%1\u201d is not a regular file.").arg(displayName(path));
    return {};
}

QByteArray realPathOf(int fd, const QByteArray &path)
{
    char buffer[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), buffer, sizeof buffer);
    // readlink adds no terminating zero, and a result that fills the buffer may be cut short. That
    // case, and a target that is not an absolute path, go on to realpath.
    if (n > 0 && n < ssize_t(sizeof buffer) && buffer[0] == '/')
        return QByteArray(buffer, n);
    if (::realpath(path.constData(), buffer))
        return QByteArray(buffer);
    return path;
}

void ignoreFileSizeSignal()
{
    static const bool once = [] {
        struct sigaction current = {};
        // Only the default action is replaced, so a handler set earlier stays in force.
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Q_UNUSED(once);
}

} // namespace PosixCalls

#endif
