#include "posixinplace.h"

#ifdef CORVANTA_POSIX_FILE_ACCESS

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <numeric>
#include <unistd.h>

namespace PosixInPlace {
namespace {

using namespace PosixCalls;

struct Write
{
    Range range;
    QByteArray fresh;
    // The bytes the range held within the old length.
    QByteArray old;
};

// The patches in the order they are written: those within the old length first, as given,
// then those that lengthen the file, nearest end first. Each holds the range's final bytes,
// later patches over earlier ones, so that the order of the writes changes nothing.
QList<Write> writesOf(const QList<FilePatch> &patches, qint64 oldSize)
{
    QList<Write> within, beyond;
    for (const FilePatch &patch : patches) {
        if (patch.bytes.isEmpty())
            continue;
        Write write{{patch.offset, patch.offset + patch.bytes.size()}, {}, {}};
        write.fresh = QByteArray(patch.bytes.size(), '\0');
        StateFile::applyPatches(write.fresh, patch.offset, patches);
        (write.range.to <= oldSize ? within : beyond).append(write);
    }
    std::stable_sort(beyond.begin(), beyond.end(),
                     [](const Write &a, const Write &b) { return a.range.to < b.range.to; });
    return within + beyond;
}

// Puts back the old bytes of the writes made so far and the old length; 0 or the first errno.
int restore(int fd, const QList<Write> &writes, qsizetype written, qint64 oldSize)
{
    int first = 0;
    bool lengthened = false;
    for (qsizetype i = 0; i < written; ++i) {
        const Write &write = writes.at(i);
        lengthened = lengthened || write.range.to > oldSize;
        if (const int error =
                writeFully(fd, write.old.constData(), write.old.size(), write.range.from))
            first = first ? first : error;
    }
    if (lengthened)
        if (const int error = truncateTo(fd, oldSize))
            first = first ? first : error;
    if (const int error = syncData(fd))
        first = first ? first : error;
    return first;
}

} // namespace

FileOutcome writeInPlace(Fd &fd, const struct stat &st, const QList<FilePatch> &patches)
{
    const qint64 oldSize = st.st_size;
    QList<Write> writes = writesOf(patches, oldSize);

    const auto failed = [&](int error, qsizetype written) {
        if (const int undo = restore(fd.get(), writes, written, oldSize))
            return FileOutcome::damaged(problemOf(error),
                                        qt_error_string(error) + u' ' + qt_error_string(undo));
        return failedWith(error);
    };

    // Only the patches' own bytes, so that holes between them stay holes.
    for (const Write &write : writes) {
        const int error = reserve(fd.get(), FALLOC_FL_KEEP_SIZE, write.range.from,
                                  write.range.to - write.range.from);
        if (error == EOPNOTSUPP)
            break;
        if (error)
            return failedWith(error);
    }
    for (Write &write : writes) {
        write.old.resize(
            std::clamp<qint64>(oldSize - write.range.from, 0, write.range.to - write.range.from));
        qint64 got = 0;
        if (const int error =
                readFully(fd.get(), write.old.data(), write.old.size(), write.range.from, &got))
            return failedWith(error);
        write.old.truncate(got);
    }
    for (qsizetype i = 0; i < writes.size(); ++i) {
        const Write &write = writes.at(i);
        if (const int error =
                writeFully(fd.get(), write.fresh.constData(), write.fresh.size(), write.range.from))
            return failed(error, i + 1);
    }
    if (const int error = syncData(fd.get()))
        return failed(error, writes.size());
    if (const int error = fd.close())
        return FileOutcome::savedUnconfirmed(qt_error_string(error));
    return FileOutcome::done();
}

} // namespace PosixInPlace

#endif
