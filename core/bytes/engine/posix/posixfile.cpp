#include "posixfile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace PosixCalls;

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
    const int error = PosixCalls::reserve(m_fd.get(), FALLOC_FL_KEEP_SIZE, offset, length);
    return faultOf(error == EOPNOTSUPP ? 0 : error);
}

Fault PosixFile::sync()
{
    return faultOf(m_sync == Sync::DataOnly ? syncData(m_fd.get()) : syncFile(m_fd.get()));
}

Fault PosixFile::close()
{
    m_lease.reset();
    return faultOf(m_fd.isOpen() ? m_fd.close() : 0);
}

bool PosixFile::heldElsewhere()
{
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
    if (::fstat(m_fd.get(), &st) == 0 && qint64(st.st_blocks) * 512 >= size) {
        ranges->append({0, size});
        return {};
    }
    for (qint64 at = 0; at < size;) {
        const off_t start = ::lseek(m_fd.get(), at, SEEK_DATA);
        if (start < 0 && errno == ENXIO)
            break;
        const off_t end = start < 0 ? -1 : ::lseek(m_fd.get(), start, SEEK_HOLE);
        if (end < 0) {
            if (errno != EINVAL && errno != EOPNOTSUPP)
                return faultOf(errno);
            ranges->clear();
            ranges->append({0, size});
            return {};
        }
        ranges->append({start, std::min<qint64>(end, size)});
        at = end;
    }
    return {};
}
