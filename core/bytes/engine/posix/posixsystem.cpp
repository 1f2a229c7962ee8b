#include "posixcalls.h"
#include "posixfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace PosixCalls;

namespace {

bool isWriteRefusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

Fault open(const QByteArray &path, int flags, std::unique_ptr<OpenedState> *file)
{
    Fd fd;
    struct stat st = {};
    if (const int error = openState(path, flags, &fd, &st))
        return openFaultOf(error);
    if (Fault refusal = refusalOfType(st))
        return refusal;
    *file = std::make_unique<PosixFile>(std::move(fd), st);
    return {};
}

// Linux: the system's own calls. The write protection that a load notes comes from
// faccessat, which answers for mode bits, ACLs, read-only mounts and the immutable flag
// without an open for writing, whose close would tell every watcher of the state that it was
// written. It takes an append-only file for writable; the save's own open refuses that one.
class PosixSystem : public StatePrimitives
{
public:
    Fault readState(const QByteArray &path, StateReader &reader, QString *writeRefusal) override
    {
        Fd fd;
        struct stat st = {};
        if (const int error = openState(path, O_RDONLY, &fd, &st))
            return openFaultOf(error);
        if (Fault refusal = refusalOfType(st))
            return refusal;
        // Asked of the open file, so that the path is not walked again.
        int refused = ::faccessat(fd.get(), "", W_OK, AT_EACCESS | AT_EMPTY_PATH);
        if (refused != 0 && errno == EINVAL)
            refused = ::faccessat(AT_FDCWD, path.constData(), W_OK, AT_EACCESS);
        if (refused != 0 && isWriteRefusal(errno))
            *writeRefusal = qt_error_string(errno);
        PosixFile file(std::move(fd), st);
        const Fault fault = reader.readFrom(file, st.st_size);
        // Closing a file opened for reading alone tells nothing of what was read.
        file.close();
        return fault;
    }

    Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedState> *file) override
    {
        ignoreFileSizeSignal();
        return open(path, O_RDWR, file);
    }

    Fault lookAtName(const QByteArray &path, FileLook *look) override
    {
        struct stat st = {};
        if (::stat(path.constData(), &st) != 0)
            return faultOf(errno);
        *look = lookOf(st);
        return {};
    }

    QByteArray virtualStoreCopy(const QByteArray &) override { return {}; }
};

} // namespace

StatePrimitives &StateSystem::native()
{
    static PosixSystem system;
    return system;
}
