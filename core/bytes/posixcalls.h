#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <sys/stat.h>
#include <utility>

// The system calls of the state's access on Linux, each checked and retried after a signal,
// each failure handed back as the errno it set, read before any other call could change it.
namespace PosixCalls {

// A file descriptor that is closed when it goes.
class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd();
    Fd(const Fd &) = delete;
    Fd &operator=(const Fd &) = delete;
    Fd(Fd &&other) noexcept : m_fd(std::exchange(other.m_fd, -1)) {}
    Fd &operator=(Fd &&other) noexcept
    {
        std::swap(m_fd, other.m_fd);
        return *this;
    }

    int get() const { return m_fd; }
    bool isOpen() const { return m_fd >= 0; }
    // Returns the errno of a failing close, or 0. Linux frees the descriptor either way, and
    // EINTR there says only that a signal came: nothing is lost, so it counts as success.
    int close();

private:
    int m_fd;
};

// A run of byte offsets [from, to).
struct Range
{
    qint64 from = 0;
    qint64 to = 0;
};

// Sorts ranges and merges those that lie no further than `gap` apart; empty ones go.
QList<Range> mergedRanges(QList<Range> ranges, qint64 gap);

// Reads up to `length` bytes, fewer only where the file ends; returns 0 or the errno.
int readFully(int fd, char *into, qint64 length, qint64 offset, qint64 *got);
// Writes all bytes, going on after a short write so that the call that fails names the reason.
int writeFully(int fd, const char *from, qint64 length, qint64 offset);

// Opens without blocking on a FIFO and without taking a terminal, then refuses anything
// that is not a regular file; returns the reason of a refusal or failure, or empty.
QString openRegular(const QByteArray &path, int flags, Fd *fd, struct stat *st);

// The path of what `fd` holds open, links resolved, so that a link stays a link.
QByteArray realPathOf(int fd, const QByteArray &path);

QString tr(const char *text);
// The path as the player reads it.
QString displayName(const QByteArray &path);
// "What failed: the system's reason."
QString failure(const QString &what, int error);

// Past a file-size limit the default action of SIGXFSZ ends the program and the player's edits
// with it; ignored, the write fails with EFBIG and is reported.
void ignoreFileSizeSignal();

} // namespace PosixCalls
