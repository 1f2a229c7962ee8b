/*
 * Builds the patched copy of a state file, with the holes, mode and extended attributes of its
 * source. openTemporary makes the target, without a name where the file system allows it, and
 * copyWithPatches fills it. giveOwner and keepModeAndAttributes carry over the metadata, and
 * linkTemporary gives an unnamed copy a name in the folder. Failures come back as errno values,
 * which openTemporary hands out through a parameter.
 */
#include "posixcopy.h"

#ifdef CORVANTA_POSIX_FILE_ACCESS

#include "leftovercopies.h"

#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/xattr.h>
#include <unistd.h>

namespace PosixCopy {
namespace {

using PosixCalls::Fd;
using PosixCalls::Range;

constexpr qint64 BlockSize = 1 << 20;

QList<Range> rangesOf(const QList<FilePatch> &patches)
{
    QList<Range> ranges;
    for (const FilePatch &patch : patches)
        ranges.append({patch.offset, patch.offset + patch.bytes.size()});
    return ranges;
}

// Where the source holds data. A file with as many blocks as bytes has no holes, and is
// taken whole without asking; otherwise the holes are found, so that the copy keeps them.
int dataRangesOf(int fd, const struct stat &st, QList<Range> *data)
{
    const qint64 size = st.st_size;
    // st_blocks counts units of 512 bytes: 8 blocks hold 4096 bytes, so a file of 1 MiB with 8
    // blocks must have holes. An empty file gives [0,0), which mergedRanges drops.
    if (qint64(st.st_blocks) * 512 >= size) {
        data->append({0, size});
        return 0;
    }
    for (qint64 at = 0; at < size;) {
        const off_t start = ::lseek(fd, at, SEEK_DATA);
        // ENXIO says that no data follows, so the rest of the file is a hole; copyWithPatches
        // gives the copy that length at its end.
        if (start < 0 && errno == ENXIO)
            break;
        const off_t end = start < 0 ? -1 : ::lseek(fd, start, SEEK_HOLE);
        if (end < 0) {
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return errno;
            // Ranges found before the refusal are dropped, so that the whole file stands alone in
            // the list.
            data->clear();
            data->append({0, size});
            return 0;
        }
        data->append({start, std::min<qint64>(end, size)});
        at = end;
    }
    return 0;
}

// Reads [from, to) of the source, zeros where it ends, with the patches put in.
int patchedBytes(int source, qint64 sourceSize, const Range &r, const QList<FilePatch> &patches,
                 QByteArray *block)
{
    block->resize(r.to - r.from);
    qint64 got = 0;
    if (r.from < sourceSize) {
        if (const int error = PosixCalls::readFully(
                source, block->data(), std::min(r.to, sourceSize) - r.from, r.from, &got))
            return error;
    }
    // Clears what the read did not fill, be it past the source's end or because the file shrank
    // meanwhile. resize() does not zero these bytes, and the caller reuses the block from piece to
    // piece.
    std::memset(block->data() + got, 0, size_t(block->size() - got));
    StateFile::applyPatches(*block, r.from, patches);
    return 0;
}

// Lists the names of a file's extended attributes; a file system without them has none.
int attributeNames(int fd, QList<QByteArray> *names)
{
    QByteArray list(4096, Qt::Uninitialized);
    ssize_t n = ::flistxattr(fd, list.data(), size_t(list.size()));
    if (n < 0 && errno == ERANGE) {
        // A null buffer of size 0 asks for the length needed. Should the list grow again before
        // the second read, its ERANGE goes to the caller.
        n = ::flistxattr(fd, nullptr, 0);
        if (n >= 0) {
            list.resize(n);
            n = ::flistxattr(fd, list.data(), size_t(list.size()));
        }
    }
    if (n < 0)
        return errno == ENOTSUP ? 0 : errno;
    list.truncate(n);
    // Each name ends with a zero byte, so the split leaves an empty last piece, which is skipped.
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

QByteArray temporaryName(const QByteArray &stateName)
{
    return LeftoverCopies::copyName(stateName, QRandomGenerator::global()->generate());
}

} // namespace

int copyWithPatches(int source, const struct stat &st, int target, const QList<FilePatch> &patches)
{
    QList<Range> ranges;
    if (const int error = dataRangesOf(source, st, &ranges))
        return error;
    ranges.append(rangesOf(patches));
    const qint64 end = std::max<qint64>(st.st_size, StateFile::endOf(patches));
    qint64 written = 0;
    QByteArray block;
    for (const Range &run : PosixCalls::mergedRanges(ranges)) {
        for (qint64 at = run.from; at < run.to; at += BlockSize) {
            const Range piece{at, std::min(run.to, at + BlockSize)};
            if (const int error = patchedBytes(source, st.st_size, piece, patches, &block))
                return error;
            if (const int error =
                    PosixCalls::writeFully(target, block.constData(), block.size(), at))
                return error;
            written = piece.to;
        }
    }
    // Needed where the source ends in a hole: with 3 MiB of length and data only in the first,
    // written stops at 1 MiB and the length is set to 3 MiB without filling it.
    return written < end ? PosixCalls::truncateTo(target, end) : 0;
}

// Belongs before keepModeAndAttributes, since a change of owner can clear the setuid and setgid
// bits set there.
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
    // ENODATA means that the attribute is already gone, which is the result wanted.
    for (const QByteArray &name : inherited)
        if (!names.contains(name) && ::fremovexattr(target, name.constData()) != 0 &&
            errno != ENODATA)
            return errno;
    return 0;
}

Fd openTemporary(int folder, const QByteArray &stateName, QByteArray *name, bool *isNamed,
                 int *error)
{
    // A file opened with O_TMPFILE has no name and vanishes with its last descriptor unless
    // linkTemporary names it. Mode 0600 keeps other users out until keepModeAndAttributes sets the
    // final mode.
    Fd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    *isNamed = false;
    // Only these three errors, which a kernel or file system without O_TMPFILE gives, lead to a
    // named file. The stored errno has a meaning only where the descriptor is not open.
    if (fd.isOpen() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        *error = errno;
        return fd;
    }
    *isNamed = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName(stateName);
        // O_EXCL makes an existing name fail with EEXIST instead of opening a file that belongs to
        // something else; the loop then draws another random name.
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
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName(stateName);
        // Following the /proc link reaches the open file itself. linkat does not replace an
        // existing name, so a clash shows as EEXIST and another name is drawn, up to 100 times.
        if (::linkat(AT_FDCWD, proc.constData(), folder, name->constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        // ENOENT can mean that /proc is not mounted, so the descriptor is linked directly, which
        // may need a privilege. If that fails too, errno is from this second call and decides
        // between another try and giving up.
        if (errno == ENOENT && ::linkat(fd, "", folder, name->constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

} // namespace PosixCopy

#endif
