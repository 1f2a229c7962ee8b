/*
 * Serves an open state, or its copy, through one descriptor and turns the errno values of the
 * calls below it into Faults. For a save by copy it finds the real folder behind that descriptor,
 * clears leftovers there and hands out a locked hidden copy. That copy keeps a reference to this
 * file, which must therefore outlive it.
 */
#include "posixfile.h"
#include "posixcopy.h"
#include "posixhiddencopy.h"
#include "posixleftovers.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace PosixCalls;

namespace {

// The folder of the file that the state's name leads to, links resolved, so that a link stays
// a link, and the state's name there.
Fault folderOf(int fd, const struct stat &opened, Fd *folder, QByteArray *stateName)
{
    const QByteArray realPath = realPathOf(fd, opened);
    if (realPath.isEmpty())
        return Fault::of(Fault::Fact::NameLost);
    // For "/home/a/x" the slash is at 7, giving "/home/a" and "x". For "/x" it is at 0, and the
    // minimum of 1 keeps "/" instead of an empty path.
    const qsizetype slash = realPath.lastIndexOf('/');
    const QByteArray folderPath = realPath.left(std::max<qsizetype>(1, slash));
    *folder = Fd(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder->isOpen())
        return Fault::of(Fault::Fact::NoNewFile);
    *stateName = realPath.mid(slash + 1);
    return {};
}

} // namespace

Fault PosixFile::read(qint64 offset, std::span<char> into, qint64 *got)
{
    return faultOf(readFully(m_fd.get(), into.data(), qint64(into.size()), offset, got));
}

Fault PosixFile::write(qint64 offset, QByteArrayView bytes)
{
    return faultOf(writeFully(m_fd.get(), bytes.data(), bytes.size(), offset));
}

Fault PosixFile::resize(qint64 length)
{
    return faultOf(truncateTo(m_fd.get(), length));
}

Fault PosixFile::reserve(qint64 offset, qint64 length)
{
    // Keeps the file's size as it is. A file system that cannot reserve is no fault: the writes
    // then find out for themselves whether there is room.
    const int error = PosixCalls::reserve(m_fd.get(), FALLOC_FL_KEEP_SIZE, offset, length);
    return faultOf(error == EOPNOTSUPP ? 0 : error);
}

Fault PosixFile::sync()
{
    return faultOf(m_sync == Sync::DataOnly ? syncData(m_fd.get()) : syncFile(m_fd.get()));
}

Fault PosixFile::close()
{
    // Giving up the lease needs the descriptor, whose number may belong to another file once it is
    // closed.
    m_lease.reset();
    return faultOf(m_fd.isOpen() ? m_fd.close() : 0);
}

bool PosixFile::heldElsewhere()
{
    // Asked for only once: a lease that was refused or broken makes each later call answer true as
    // well.
    if (!m_lease)
        m_lease.emplace(m_fd.get());
    return !m_lease->stillAlone();
}

Fault PosixFile::look(FileLook *look)
{
    struct stat st = {};
    if (::fstat(m_fd.get(), &st) != 0)
        return faultOf(errno);
    *look = lookOf(st);
    return {};
}

Fault PosixFile::lock()
{
    return faultOf(lockWhole(m_fd.get()));
}

// A file with as many blocks as bytes has no holes, and is taken whole without asking.
Fault PosixFile::dataRanges(qint64 size, QList<std::pair<qint64, qint64>> *ranges)
{
    struct stat st = {};
    // Blocks count 512 bytes each: 24 of them hold 12288 bytes, enough for a size of 10000. If
    // fstat fails, the search below decides.
    if (::fstat(m_fd.get(), &st) == 0 && qint64(st.st_blocks) * 512 >= size) {
        ranges->append({0, size});
        return {};
    }
    for (qint64 at = 0; at < size;) {
        const off_t start = ::lseek(m_fd.get(), at, SEEK_DATA);
        // No data lies at or after this offset, so the rest is one hole and the ranges found so
        // far are complete.
        if (start < 0 && errno == ENXIO)
            break;
        const off_t end = start < 0 ? -1 : ::lseek(m_fd.get(), start, SEEK_HOLE);
        if (end < 0) {
            // These two mean that holes cannot be told here. The ranges found so far are dropped
            // for one that covers everything, so that no data is missed.
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return faultOf(errno);
            ranges->clear();
            ranges->append({0, size});
            return {};
        }
        // Pairs are start and end, not length. The end of the file counts as a hole, so the last
        // data range ends too; a file that has grown is cut at size.
        ranges->append({start, std::min<qint64>(end, size)});
        at = end;
    }
    return {};
}

void PosixFile::removeLeftoverCopies()
{
    Fd folder;
    QByteArray stateName;
    // A Fault converts to true when something failed, so the removal runs only with a folder and a
    // name found.
    if (!folderOf(m_fd.get(), m_opened, &folder, &stateName))
        PosixLeftovers::removeFrom(folder.get(), stateName);
}

Fault PosixFile::createCopy(std::unique_ptr<HiddenCopy> *copy)
{
    Fd folder;
    QByteArray stateName;
    if (Fault fault = folderOf(m_fd.get(), m_opened, &folder, &stateName))
        return fault;
    QByteArray name;
    bool named = false;
    int error = 0;
    Fd fd = PosixCopy::openTemporary(folder.get(), stateName, &name, &named, &error);
    // These errors say that the folder takes no new file, which is told as a fact of its own;
    // others, such as a full disk, go on as ordinary faults.
    if (!fd.isOpen())
        return error == EACCES || error == EPERM || error == EROFS || error == EEXIST
                   ? Fault::of(Fault::Fact::NoNewFile)
                   : faultOf(error);
    // Held until the save ends, so that another save's removal of leftovers keeps it.
    if (!PosixLeftovers::holdCopy(fd.get(), named))
        return Fault::of(Fault::Fact::NameLost);
    *copy = std::make_unique<PosixHiddenCopy>(*this, std::move(folder), stateName, std::move(fd),
                                              name, named);
    return {};
}
