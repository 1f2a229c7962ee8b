#include "statefile.h"

#include <algorithm>

// Each system's calls live in a file of their own; Qt's files serve every other system, and
// Linux too where CORVANTA_QT_FILE_ACCESS is set, so that their route is built and tested.
#if defined(CORVANTA_QT_FILE_ACCESS)
#include "qtfileaccess.h"
namespace Route = QtFileAccess;
#elif defined(__linux__)
#include "posixfileaccess.h"
namespace Route = PosixFileAccess;
#elif defined(_WIN32)
#include "windowsfileaccess.h"
namespace Route = WindowsFileAccess;
#else
#include "qtfileaccess.h"
namespace Route = QtFileAccess;
#endif

namespace StateFile {

qint64 endOf(const QList<FilePatch> &patches)
{
    qint64 end = 0;
    for (const FilePatch &patch : patches)
        end = std::max(end, patch.offset + patch.bytes.size());
    return end;
}

QList<FileSpan> spansOf(const QList<FilePatch> &patches)
{
    QList<FileSpan> spans;
    spans.reserve(patches.size());
    for (const FilePatch &patch : patches)
        spans.append({patch.offset, patch.bytes.size()});
    return spans;
}

void applyPatches(QByteArray &block, qint64 blockOffset, const QList<FilePatch> &patches)
{
    const qint64 blockEnd = blockOffset + block.size();
    for (const FilePatch &patch : patches) {
        const qint64 from = std::max(patch.offset, blockOffset);
        const qint64 to = std::min(patch.offset + patch.bytes.size(), blockEnd);
        if (from < to)
            block.replace(from - blockOffset, to - from,
                          QByteArrayView(patch.bytes).sliced(from - patch.offset, to - from));
    }
}

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    return Route::readSpans(path, spans, out);
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    return Route::readSpan(path, offset, into);
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StillAsLoaded &stillAsLoaded)
{
#if defined(__linux__) && !defined(CORVANTA_QT_FILE_ACCESS)
    // The Linux route does not take the check yet.
    Q_UNUSED(stillAsLoaded);
    return Route::writePatches(path, patches);
#else
    return Route::writePatches(path, patches, stillAsLoaded);
#endif
}

QString virtualStoreCopy(const QString &path)
{
#if defined(_WIN32) && !defined(CORVANTA_QT_FILE_ACCESS)
    return Route::virtualStoreCopy(path);
#else
    Q_UNUSED(path);
    return {};
#endif
}

} // namespace StateFile
