#include "posixleftovers.h"

#include "leftovercopies.h"
#include "posixcalls.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace PosixLeftovers {
namespace {

using PosixCalls::Fd;

// A read lock conflicts with a live save's write lock, and needs only a read-only open, which
// changes nothing that a watcher of the folder sees as a write.
bool lockedByNoOne(int fd)
{
    struct flock whole = {};
    whole.l_type = F_RDLCK;
    whole.l_whence = SEEK_SET;
    return ::fcntl(fd, F_OFD_SETLK, &whole) == 0;
}

} // namespace

void removeFrom(int folder, const QByteArray &stateName)
{
    // Each of the state's hidden names is looked at, and the folder is never listed: a save in
    // a folder of thousands of files costs what it costs in an empty one.
    for (int slot = 0; slot < LeftoverCopies::Slots; ++slot) {
        const QByteArray name = LeftoverCopies::copyName(stateName, slot);
        // Looked at before it is opened, since opening a device can act on it.
        struct stat first = {};
        if (::fstatat(folder, name.constData(), &first, AT_SYMLINK_NOFOLLOW) != 0 ||
            !S_ISREG(first.st_mode))
            continue;
        const Fd copy(::openat(folder, name.constData(),
                               O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
        struct stat held = {}, named = {};
        if (!copy.isOpen() || ::fstat(copy.get(), &held) != 0 || !S_ISREG(held.st_mode) ||
            !lockedByNoOne(copy.get()))
            continue;
        // The name must still hold the file whose lock was taken.
        if (::fstatat(folder, name.constData(), &named, AT_SYMLINK_NOFOLLOW) == 0 &&
            PosixCalls::sameFile(held, named))
            ::unlinkat(folder, name.constData(), 0);
    }
}

bool holdCopy(int copy, bool isNamed)
{
    if (PosixCalls::lockWhole(copy) != 0 || !isNamed)
        return true;
    // A removal that found the named copy before its lock was taken has unlinked it by the
    // time the lock comes free.
    struct stat st = {};
    return ::fstat(copy, &st) != 0 || st.st_nlink > 0;
}

} // namespace PosixLeftovers
