#include "posixcopy.h"

#include "leftovercopies.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace PosixCopy {
namespace {

using PosixCalls::Fd;

// Lists the names of a file's extended attributes; a file system without them has none.
int attributeNames(int fd, QList<QByteArray> *names)
{
    QByteArray list(4096, Qt::Uninitialized);
    ssize_t n = ::flistxattr(fd, list.data(), size_t(list.size()));
    if (n < 0 && errno == ERANGE) {
        n = ::flistxattr(fd, nullptr, 0);
        if (n >= 0) {
            list.resize(n);
            n = ::flistxattr(fd, list.data(), size_t(list.size()));
        }
    }
    if (n < 0)
        return errno == ENOTSUP ? 0 : errno;
    list.truncate(n);
    for (const QByteArray &name : list.split('\0'))
        if (!name.isEmpty())
            names->append(name);
    return 0;
}

int attributeValue(int fd, const QByteArray &name, QByteArray *value)
{
    value->resize(65536);
    ssize_t n = ::fgetxattr(fd, name.constData(), value->data(), size_t(value->size()));
    if (n < 0 && errno == ERANGE) {
        n = ::fgetxattr(fd, name.constData(), nullptr, 0);
        if (n >= 0) {
            value->resize(n);
            n = ::fgetxattr(fd, name.constData(), value->data(), size_t(value->size()));
        }
    }
    if (n < 0)
        return errno;
    value->truncate(n);
    return 0;
}

} // namespace

int giveOwner(const struct stat &st, int target)
{
    return ::fchown(target, st.st_uid, st.st_gid) == 0 ? 0 : errno;
}

// After the copy's bytes, since a write by another user than root clears setuid and setgid;
// the ACL after the mode, since the mode rewrites the ACL's mask. The ACL is an attribute of
// its own (system.posix_acl_access), copied as it stands.
int keepModeAndAttributes(int source, const struct stat &st, int target)
{
    if (::fchmod(target, st.st_mode & 07777) != 0)
        return errno;
    QList<QByteArray> names;
    if (const int error = attributeNames(source, &names))
        return error;
    QByteArray value;
    for (const QByteArray &name : names) {
        if (const int error = attributeValue(source, name, &value))
            return error;
        if (::fsetxattr(target, name.constData(), value.constData(), size_t(value.size()), 0) != 0)
            return errno;
    }
    // The folder's default ACL gives a new file attributes that the source may not have.
    QList<QByteArray> inherited;
    if (const int error = attributeNames(target, &inherited))
        return error;
    for (const QByteArray &name : inherited)
        if (!names.contains(name) && ::fremovexattr(target, name.constData()) != 0 &&
            errno != ENODATA)
            return errno;
    return 0;
}

Fd openTemporary(int folder, const QByteArray &stateName, QByteArray *name, bool *isNamed,
                 int *error)
{
    Fd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    *isNamed = false;
    if (fd.isOpen() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        *error = errno;
        return fd;
    }
    *isNamed = true;
    for (int slot = 0; slot < LeftoverCopies::Slots; ++slot) {
        *name = LeftoverCopies::copyName(stateName, slot);
        fd = Fd(::openat(folder, name->constData(),
                         O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0600));
        if (fd.isOpen() || errno != EEXIST)
            break;
    }
    *error = errno;
    return fd;
}

int linkTemporary(int fd, int folder, const QByteArray &stateName, QByteArray *name)
{
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    for (int slot = 0; slot < LeftoverCopies::Slots; ++slot) {
        *name = LeftoverCopies::copyName(stateName, slot);
        if (::linkat(AT_FDCWD, proc.constData(), folder, name->constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == ENOENT && ::linkat(fd, "", folder, name->constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace PosixCopy
