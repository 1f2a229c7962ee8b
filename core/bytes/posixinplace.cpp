#include "posixinplace.h"

#ifdef __linux__
#include "posixcalls.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace PosixInPlace {
namespace {

using namespace Qt::StringLiterals;
using namespace PosixCalls;

// Patches closer than this are written as one run, so that a failing write leaves either
// the whole run old or the whole run new.
constexpr qint64 RunGap = 1 << 16;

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

} // namespace

FileOutcome writeInPlace(const QByteArray &realPath, const struct stat &before,
                         const QList<FilePatch> &patches, const QString &whyNotReplaced)
{
    const QString file = displayName(realPath);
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
    QList<Range> ranges;
    for (const FilePatch &patch : patches)
        ranges.append({patch.offset, patch.offset + patch.bytes.size()});
    QList<Run> runs;
    for (const Range &r : mergedRanges(ranges, RunGap))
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

} // namespace PosixInPlace

#endif
