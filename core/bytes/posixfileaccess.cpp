#include "posixfileaccess.h"

#ifdef __linux__

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <utility>

namespace PosixFileAccess {
namespace {

using namespace Qt::StringLiterals;

constexpr qint64 BlockSize = 1 << 20;
// Patches closer than this are written as one run, so that a failing write leaves either
// the whole run old or the whole run new.
constexpr qint64 RunGap = 1 << 16;

QString tr(const char *text)
{
    return QCoreApplication::translate("StateFile", text);
}

QString shown(const QByteArray &path)
{
    return QDir::toNativeSeparators(QFile::decodeName(path));
}

// "What failed: the system's reason."
QString failure(const QString &what, int error)
{
    return what + u": "_s + qt_error_string(error) + u'.';
}

class Fd
{
public:
    explicit Fd(int fd = -1) : m_fd(fd) {}
    ~Fd()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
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
    // Returns the errno of a failing close, or 0. Linux frees the descriptor either way.
    int close()
    {
        const int fd = std::exchange(m_fd, -1);
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int m_fd;
};

// Reads up to `length` bytes, fewer only where the file ends; returns 0 or the errno.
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

// Writes all bytes, going on after a short write so that the call that fails names the reason.
int writeFully(int fd, const char *from, qint64 length, qint64 offset)
{
    while (length > 0) {
        const ssize_t n = ::pwrite(fd, from, size_t(length), offset);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return errno;
        if (n == 0)
            return EIO;
        from += n;
        offset += n;
        length -= n;
    }
    return 0;
}

// Opens without blocking on a FIFO and without taking a terminal, then refuses anything
// that is not a regular file; returns the reason of a refusal or failure, or empty.
QString openRegular(const QByteArray &path, int flags, Fd *fd, struct stat *st)
{
    *fd = Fd(::open(path.constData(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (!fd->isOpen())
        return failure(tr("Could not open \u201c%1\u201d").arg(shown(path)), errno);
    if (::fstat(fd->get(), st) != 0)
        return failure(tr("Could not look at \u201c%1\u201d").arg(shown(path)), errno);
    if (S_ISDIR(st->st_mode))
        return tr("\u201c%1\u201d is a folder, not a file.").arg(shown(path));
    if (!S_ISREG(st->st_mode))
        return tr("\u201c%1\u201d is not a regular file.").arg(shown(path));
    return {};
}

// The path of what `fd` holds open, links resolved, so that a link stays a link.
QByteArray realPathOf(int fd, const QByteArray &path)
{
    char buffer[PATH_MAX];
    const QByteArray proc = "/proc/self/fd/" + QByteArray::number(fd);
    const ssize_t n = ::readlink(proc.constData(), buffer, sizeof buffer);
    if (n > 0 && n < ssize_t(sizeof buffer) && buffer[0] == '/')
        return QByteArray(buffer, n);
    if (::realpath(path.constData(), buffer))
        return QByteArray(buffer);
    return path;
}

void ignoreFileSizeSignal()
{
    // Past a file-size limit the default action of SIGXFSZ ends the program and the player's
    // edits with it; ignored, the write fails with EFBIG and is reported.
    static const bool once = [] {
        struct sigaction current = {};
        if (::sigaction(SIGXFSZ, nullptr, &current) == 0 && current.sa_handler == SIG_DFL)
            ::signal(SIGXFSZ, SIG_IGN);
        return true;
    }();
    Q_UNUSED(once);
}

struct Range
{
    qint64 from = 0;
    qint64 to = 0;
};

// Sorts and joins ranges that lie no further than `gap` apart.
QList<Range> joined(QList<Range> ranges, qint64 gap)
{
    std::sort(ranges.begin(), ranges.end(),
              [](const Range &a, const Range &b) { return a.from < b.from; });
    QList<Range> runs;
    for (const Range &r : ranges) {
        if (r.to <= r.from)
            continue;
        if (!runs.isEmpty() && r.from <= runs.last().to + gap)
            runs.last().to = std::max(runs.last().to, r.to);
        else
            runs.append(r);
    }
    return runs;
}

QList<Range> rangesOf(const QList<FilePatch> &patches)
{
    QList<Range> ranges;
    for (const FilePatch &patch : patches)
        ranges.append({patch.offset, patch.offset + patch.bytes.size()});
    return ranges;
}

// Where the source holds data. A file with as many blocks as bytes has no holes, and is
// taken whole without asking; otherwise the holes are found, so that the copy keeps them.
int dataOf(int fd, const struct stat &st, QList<Range> *data)
{
    const qint64 size = st.st_size;
    if (qint64(st.st_blocks) * 512 >= size) {
        data->append({0, size});
        return 0;
    }
    for (qint64 at = 0; at < size;) {
        const off_t start = ::lseek(fd, at, SEEK_DATA);
        if (start < 0 && errno == ENXIO)
            break;
        const off_t end = start < 0 ? -1 : ::lseek(fd, start, SEEK_HOLE);
        if (end < 0) {
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return errno;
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
        if (const int error =
                readFully(source, block->data(), std::min(r.to, sourceSize) - r.from, r.from, &got))
            return error;
    }
    std::memset(block->data() + got, 0, size_t(block->size() - got));
    StateFile::applyPatches(*block, r.from, patches);
    return 0;
}

// Copies the source's data with the patches put in; holes of the source stay holes.
int copyWithPatches(int source, const struct stat &st, int target, const QList<FilePatch> &patches)
{
    QList<Range> ranges;
    if (const int error = dataOf(source, st, &ranges))
        return error;
    ranges.append(rangesOf(patches));
    const qint64 end = std::max<qint64>(st.st_size, StateFile::endOf(patches));
    qint64 written = 0;
    QByteArray block;
    for (const Range &run : joined(ranges, 0)) {
        for (qint64 at = run.from; at < run.to; at += BlockSize) {
            const Range piece{at, std::min(run.to, at + BlockSize)};
            if (const int error = patchedBytes(source, st.st_size, piece, patches, &block))
                return error;
            if (const int error = writeFully(target, block.constData(), block.size(), at))
                return error;
            written = piece.to;
        }
    }
    if (written < end && ::ftruncate(target, end) != 0)
        return errno;
    return 0;
}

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

// Gives the copy the source's owner, group, mode and attributes. Owner first, since a change
// of owner clears setuid and setgid; the ACL last, since the mode rewrites the ACL's mask.
int keepMetadata(int source, const struct stat &st, int target)
{
    if (::fchown(target, st.st_uid, st.st_gid) != 0)
        return errno;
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

// Errors that mean "not allowed here", where writing in place may still be allowed.
bool isRefusal(int error)
{
    return error == EACCES || error == EPERM || error == ENOTSUP;
}

// A hidden name beside the state that no letter case of the open dialog's *.zs* matches: the
// state's dots become dashes, a dash keeps a leading "zs" from following the first dot, and
// the random part is hexadecimal.
QByteArray temporaryName(const QByteArray &stateName)
{
    QByteArray base = stateName.left(200);
    base.replace('.', '-');
    if (base.toLower().startsWith("zs"))
        base.prepend('-');
    const quint32 random = QRandomGenerator::global()->generate() & 0xFFFFFF;
    return '.' + base + '.' + QByteArray::number(random, 16).rightJustified(6, '0') + ".tmp";
}

// An unnamed file in the folder where the file system has them, so that a crash before it
// takes the state's name leaves nothing behind; a hidden named one elsewhere.
Fd openTemporary(int folder, const QByteArray &stateName, QByteArray *name, bool *named, int *error)
{
    Fd fd(::openat(folder, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600));
    *named = false;
    if (fd.isOpen() || (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL)) {
        *error = errno;
        return fd;
    }
    *named = true;
    for (int attempt = 0; attempt < 100; ++attempt) {
        *name = temporaryName(stateName);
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
        if (::linkat(AT_FDCWD, proc.constData(), folder, name->constData(), AT_SYMLINK_FOLLOW) == 0)
            return 0;
        if (errno == ENOENT && ::linkat(fd, "", folder, name->constData(), AT_EMPTY_PATH) == 0)
            return 0;
        if (errno != EEXIST)
            return errno;
    }
    return EEXIST;
}

struct Replacement
{
    FileOutcome outcome = FileOutcome::done();
    // Empty, or why the copy could not stand in for the file.
    QString refusal;
};

Replacement replaceByCopy(int source, const struct stat &st, int folder, const QByteArray &realPath,
                          const QList<FilePatch> &patches)
{
    const QByteArray stateName = realPath.mid(realPath.lastIndexOf('/') + 1);
    const QString file = shown(realPath);
    QByteArray tempName;
    bool named = false;
    int error = 0;
    Fd temp = openTemporary(folder, stateName, &tempName, &named, &error);
    if (!temp.isOpen()) {
        const QString reason =
            failure(tr("Could not create a temporary file beside \u201c%1\u201d").arg(file), error);
        if (error == EACCES || error == EPERM)
            return {FileOutcome::done(), reason};
        return {FileOutcome::failed(reason), {}};
    }
    bool linked = named;
    const auto abandon = [&](const QString &reason, const QString &refusal = {}) {
        if (linked)
            ::unlinkat(folder, tempName.constData(), 0);
        return Replacement{FileOutcome::failed(reason), refusal};
    };

    if ((error = copyWithPatches(source, st, temp.get(), patches)))
        return abandon(
            failure(tr("Could not write the new contents of \u201c%1\u201d").arg(file), error));
    if ((error = keepMetadata(source, st, temp.get()))) {
        const QString reason =
            failure(tr("Could not give the new contents of \u201c%1\u201d its owner, mode and "
                       "attributes")
                        .arg(file),
                    error);
        return isRefusal(error) ? abandon(reason, reason) : abandon(reason);
    }
    // On journalling file systems this commit also carries the owner, mode and attributes set
    // above, since they belong to the same new inode.
    if (::fdatasync(temp.get()) != 0)
        return abandon(failure(
            tr("Could not sync the new contents of \u201c%1\u201d to disk").arg(file), errno));
    if (!named) {
        if ((error = linkTemporary(temp.get(), folder, stateName, &tempName)))
            return abandon(
                failure(tr("Could not name the new contents of \u201c%1\u201d").arg(file), error));
        linked = true;
    }
    // Renamed right after the link, so that a crash between the two is as unlikely as can be.
    if (::renameat(folder, tempName.constData(), folder, stateName.constData()) != 0)
        return abandon(failure(tr("Could not replace \u201c%1\u201d").arg(file), errno));
    linked = false;
    if ((error = temp.close()))
        return {FileOutcome::failed(failure(
                    tr("\u201c%1\u201d holds the new contents, but closing them failed").arg(file),
                    error)),
                {}};
    if (::fsync(folder) != 0)
        return {FileOutcome::failed(failure(tr("\u201c%1\u201d holds the new contents, but its "
                                               "folder could not be synced to disk")
                                                .arg(file),
                                            errno)),
                {}};
    return {};
}

struct Run
{
    Range range;
    QByteArray old;
};

// Puts back the old bytes of the runs written so far and the old length; returns 0 or errno.
int restore(int fd, const QList<Run> &runs, qsizetype written, qint64 oldSize, bool extended)
{
    int first = 0;
    for (qsizetype i = 0; i < written; ++i) {
        const Run &run = runs.at(i);
        if (const int error = writeFully(fd, run.old.constData(), run.old.size(), run.range.from))
            first = first ? first : error;
    }
    if (extended && ::ftruncate(fd, oldSize) != 0)
        first = first ? first : errno;
    if (::fdatasync(fd) != 0)
        first = first ? first : errno;
    return first;
}

// The only copy is written, so every step is checked and undone where it fails.
FileOutcome writeInPlace(const QByteArray &realPath, const struct stat &before,
                         const QList<FilePatch> &patches, const QString &whyNotReplaced)
{
    const QString file = shown(realPath);
    Fd fd;
    struct stat st = {};
    if (const QString reason = openRegular(realPath, O_RDWR | O_NOFOLLOW, &fd, &st);
        !reason.isEmpty())
        return FileOutcome::failed(whyNotReplaced + u'\n' + reason);
    if (st.st_dev != before.st_dev || st.st_ino != before.st_ino)
        return FileOutcome::failed(tr("\u201c%1\u201d changed while saving.").arg(file));

    const qint64 oldSize = st.st_size;
    const qint64 end = std::max<qint64>(oldSize, StateFile::endOf(patches));
    const bool extended = end > oldSize;
    QList<Run> runs;
    for (const Range &r : joined(rangesOf(patches), RunGap))
        runs.append({r, {}});

    const auto failed = [&](const QString &what, int error, qsizetype written) {
        QString reason = failure(what.arg(file), error);
        if (const int undo = restore(fd.get(), runs, written, oldSize, extended))
            reason += u' ' + failure(tr("Putting the old bytes back failed too, so the file may "
                                        "be damaged"),
                                     undo);
        else
            reason += u' ' + tr("The file was left as it was.");
        return FileOutcome::failed(reason);
    };

    // Room first: every byte to be written, and the new length, is allocated before any field
    // changes, so that a full disk or a size limit fails here.
    for (const Run &run : runs) {
        if (const int error =
                ::posix_fallocate(fd.get(), run.range.from, run.range.to - run.range.from))
            return failed(tr("Could not make room in \u201c%1\u201d"), error, 0);
    }
    QList<QByteArray> fresh;
    for (Run &run : runs) {
        run.old.resize(std::max<qint64>(0, std::min(run.range.to, oldSize) - run.range.from));
        qint64 got = 0;
        if (const int error =
                readFully(fd.get(), run.old.data(), run.old.size(), run.range.from, &got))
            return failed(tr("Could not read \u201c%1\u201d"), error, 0);
        run.old.truncate(got);
        QByteArray bytes = run.old;
        bytes.append(run.range.to - run.range.from - got, '\0');
        StateFile::applyPatches(bytes, run.range.from, patches);
        fresh.append(bytes);
    }
    for (qsizetype i = 0; i < runs.size(); ++i) {
        if (const int error = writeFully(fd.get(), fresh.at(i).constData(), fresh.at(i).size(),
                                         runs.at(i).range.from))
            return failed(tr("Could not write \u201c%1\u201d in place"), error, i + 1);
    }
    if (::fdatasync(fd.get()) != 0)
        return failed(tr("Could not sync \u201c%1\u201d to disk"), errno, runs.size());
    if (const int error = fd.close())
        return FileOutcome::failed(failure(
            tr("\u201c%1\u201d holds the new fields, but closing it failed").arg(file), error));
    return FileOutcome::done();
}

// Fills `into` from `offset` of the open file, zeros past its end; the reason if that failed.
QString readAt(const Fd &fd, const struct stat &st, const QByteArray &name, qint64 offset,
               std::span<char> into)
{
    const qint64 length = qint64(into.size());
    const qint64 within = std::clamp<qint64>(st.st_size - offset, 0, length);
    qint64 got = 0;
    if (within > 0) {
        if (const int error = readFully(fd.get(), into.data(), within, offset, &got))
            return failure(tr("Could not read \u201c%1\u201d").arg(shown(name)), error);
    }
    std::memset(into.data() + got, 0, size_t(length - got));
    return {};
}

} // namespace

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    const QByteArray name = QFile::encodeName(path);
    Fd fd;
    struct stat st = {};
    if (const QString reason = openRegular(name, O_RDONLY, &fd, &st); !reason.isEmpty())
        return FileOutcome::failed(reason);

    QList<QByteArray> chunks;
    chunks.reserve(spans.size());
    for (const FileSpan &span : spans) {
        QByteArray chunk(span.length, Qt::Uninitialized);
        if (const QString reason =
                readAt(fd, st, name, span.offset, {chunk.data(), size_t(span.length)});
            !reason.isEmpty())
            return FileOutcome::failed(reason);
        chunks.append(chunk);
    }
    *out = chunks;
    return FileOutcome::done();
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    const QByteArray name = QFile::encodeName(path);
    Fd fd;
    struct stat st = {};
    if (const QString reason = openRegular(name, O_RDONLY, &fd, &st); !reason.isEmpty())
        return FileOutcome::failed(reason);
    if (const QString reason = readAt(fd, st, name, offset, into); !reason.isEmpty())
        return FileOutcome::failed(reason);
    return FileOutcome::done();
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches)
{
    ignoreFileSizeSignal();
    const QByteArray name = QFile::encodeName(path);
    Fd source;
    struct stat st = {};
    if (const QString reason = openRegular(name, O_RDONLY, &source, &st); !reason.isEmpty())
        return FileOutcome::failed(reason);

    const QByteArray realPath = realPathOf(source.get(), name);
    const QByteArray folderPath = realPath.left(std::max<qsizetype>(1, realPath.lastIndexOf('/')));
    const Fd folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return FileOutcome::failed(
            failure(tr("Could not open the folder of \u201c%1\u201d").arg(shown(realPath)), errno));

    // A file with other names keeps them only if it keeps its inode.
    if (st.st_nlink > 1)
        return writeInPlace(realPath, st, patches,
                            tr("\u201c%1\u201d has other names.").arg(shown(realPath)));
    const Replacement replaced = replaceByCopy(source.get(), st, folder.get(), realPath, patches);
    if (replaced.refusal.isEmpty())
        return replaced.outcome;
    return writeInPlace(realPath, st, patches, replaced.refusal);
}

} // namespace PosixFileAccess

#endif
