#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include "stateprimitives.h"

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

// Reads up to `length` bytes, fewer only where the file ends; returns 0 or the errno.
int readFully(int fd, char *into, qint64 length, qint64 offset, qint64 *got);
// Writes all bytes, going on after a short write so that the call that fails names the reason.
int writeFully(int fd, const char *from, qint64 length, qint64 offset);

// 0 or the errno; each is tried again where a signal interrupted it.
int syncFile(int fd);
int syncData(int fd);
int truncateTo(int fd, qint64 length);
int reserve(int fd, int mode, qint64 offset, qint64 length);

// Opens without blocking on a FIFO or on a lease and without taking a terminal, and looks at
// what it opened; 0 or the errno, EWOULDBLOCK where a lease holds the file.
int openState(const QByteArray &path, int flags, Fd *fd, struct stat *st);

// Takes an open-file-description write lock over the whole file, waiting while another holds
// one; 0, or the errno. A file system without such locks counts as locked.
int lockWhole(int fd);

// The path of what `fd` holds open, links resolved, so that a link stays a link; empty where
// the file has no name any more or that name now holds another file.
QByteArray realPathOf(int fd, const struct stat &st);

bool sameFile(const struct stat &a, const struct stat &b);

// What the player's message says of an errno.
FileOutcome::Problem problemOf(int error);
// The fault of a call that set `error`, in the system's words; none for 0.
Fault faultOf(int error);
// The same for openState(), which tells a lease under way as Busy.
Fault openFaultOf(int error);
// NotAFile or Folder for what is not a regular file; Go for one.
Fault refusalOfType(const struct stat &st);
FileLook lookOf(const struct stat &st);

// Past a file-size limit the default action of SIGXFSZ ends the program and the player's edits
// with it; ignored, the write fails with EFBIG and is reported.
void ignoreFileSizeSignal();

} // namespace PosixCalls
