#include "posixcalls.h"
#include "posixcopy.h"
#include "posixfile.h"
#include "posixhiddencopy.h"
#include "posixleftovers.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace PosixCalls;

namespace {

bool isWriteRefusal(int error)
{
    return error == EACCES || error == EPERM || error == EROFS || error == ETXTBSY;
}

Fault open(const QByteArray &path, int flags, std::unique_ptr<OpenedFile> *file)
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

// The folder of the file that the state's name leads to, links resolved, so that a link stays
// a link, and the state's name there.
Fault folderOf(const PosixFile &state, Fd *folder, QByteArray *stateName)
{
    const QByteArray realPath = realPathOf(state.fd(), state.opened());
    if (realPath.isEmpty())
        return Fault::of(Fault::Fact::NameLost);
    const qsizetype slash = realPath.lastIndexOf('/');
    const QByteArray folderPath = realPath.left(std::max<qsizetype>(1, slash));
    *folder = Fd(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder->isOpen())
        return Fault::of(Fault::Fact::NoNewFile);
    *stateName = realPath.mid(slash + 1);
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

    Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedFile> *file) override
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

    void removeLeftoverCopies(OpenedFile &opened, const QByteArray &path) override
    {
        Q_UNUSED(path);
        Fd folder;
        QByteArray stateName;
        if (!folderOf(static_cast<PosixFile &>(opened), &folder, &stateName))
            PosixLeftovers::removeFrom(folder.get(), stateName);
    }

    Fault createCopy(OpenedFile &opened, const QByteArray &path,
                     std::unique_ptr<HiddenCopy> *copy) override
    {
        Q_UNUSED(path);
        auto &state = static_cast<PosixFile &>(opened);
        Fd folder;
        QByteArray stateName;
        if (Fault fault = folderOf(state, &folder, &stateName))
            return fault;
        QByteArray name;
        bool named = false;
        int error = 0;
        Fd fd = PosixCopy::openTemporary(folder.get(), stateName, &name, &named, &error);
        if (!fd.isOpen())
            return error == EACCES || error == EPERM || error == EROFS || error == EEXIST
                       ? Fault::of(Fault::Fact::NoNewFile)
                       : faultOf(error);
        // Held until the save ends, so that another save's removal of leftovers keeps it.
        if (!PosixLeftovers::holdCopy(fd.get(), named))
            return Fault::of(Fault::Fact::NameLost);
        *copy = std::make_unique<PosixHiddenCopy>(state, std::move(folder), stateName,
                                                  std::move(fd), name, named);
        return {};
    }
};

} // namespace

StatePrimitives &StateSystem::native()
{
    static PosixSystem system;
    return system;
}
