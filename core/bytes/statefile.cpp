/*
 * Forwards each read and write of a state file to the one route that the build's macros select,
 * after putting the path into the form that route takes. A call with a QString path first becomes
 * native bytes and goes through the overload for bytes, so both forms reach the route the same
 * way. The patch helpers open no file and work on offsets and memory alone.
 */
#include "statefile.h"
#include "statepath.h"

#include <algorithm>

// Each system's calls live in a file of their own; this file only picks one. The Linux route
// takes the path's bytes; Windows names a file by its UTF-16 text, and Qt's files by text.
#if defined(CORVANTA_POSIX_FILE_ACCESS)
#include "posixfileaccess.h"
namespace Route = PosixFileAccess;
#elif defined(CORVANTA_WINDOWS_FILE_ACCESS)
#include "windowsfileaccess.h"
namespace Route = WindowsFileAccess;
#else
#include "qtfileaccess.h"
namespace Route = QtFileAccess;
#endif

namespace StateFile {
namespace {

// The return type follows the branch that is compiled, so the forwarding calls below need no
// #ifdef of their own.
auto routePath(const QByteArray &nativePath)
{
#ifdef CORVANTA_POSIX_FILE_ACCESS
    return nativePath;
#else
    return StatePath::toText(nativePath);
#endif
}

} // namespace

// Patches may come in any order, so every end is compared: 4 bytes at 200, then 4 at 10, give 204.
qint64 endOf(const QList<FilePatch> &patches)
{
    qint64 end = 0;
    for (const FilePatch &patch : patches)
        end = std::max(end, patch.offset + patch.bytes.size());
    return end;
}

// Each patch is clipped to the block, whose size never changes, and where patches overlap the
// later one wins. With 100 bytes standing at 1000, a patch of 20 bytes at 990 puts its last 10 at
// the block's start.
void applyPatches(QByteArray &block, qint64 blockOffset, const QList<FilePatch> &patches)
{
    const qint64 blockEnd = blockOffset + block.size();
    for (const FilePatch &patch : patches) {
        const qint64 from = std::max(patch.offset, blockOffset);
        const qint64 to = std::min(patch.offset + patch.bytes.size(), blockEnd);
        // An empty patch, or one wholly outside the block, leaves no range to copy; slicing it
        // could ask for a negative length.
        if (from < to)
            block.replace(from - blockOffset, to - from,
                          QByteArrayView(patch.bytes).sliced(from - patch.offset, to - from));
    }
}

// Spans keep the patches' order, overlaps included, so span i belongs to patch i.
QList<FileSpan> spansOf(const QList<FilePatch> &patches)
{
    QList<FileSpan> spans;
    spans.reserve(patches.size());
    for (const FilePatch &patch : patches)
        spans.append({patch.offset, patch.bytes.size()});
    return spans;
}

FileOutcome readSpans(const QByteArray &nativePath, const QList<FileSpan> &spans,
                      QList<QByteArray> *out)
{
    return Route::readSpans(routePath(nativePath), spans, out);
}

FileOutcome readSpan(const QByteArray &nativePath, qint64 offset, std::span<char> into)
{
    return Route::readSpan(routePath(nativePath), offset, into);
}

FileOutcome writePatches(const QByteArray &nativePath, const QList<FilePatch> &patches,
                         const Reconcile &reconcile)
{
    return Route::writePatches(routePath(nativePath), patches, reconcile);
}

QByteArray virtualStoreCopy(const QByteArray &nativePath)
{
#ifdef CORVANTA_WINDOWS_FILE_ACCESS
    // The Windows call works in text, so its answer is turned back into native bytes.
    return StatePath::fromText(WindowsFileAccess::virtualStoreCopy(routePath(nativePath)));
#else
    Q_UNUSED(nativePath);
    return {};
#endif
}

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    return readSpans(StatePath::fromText(path), spans, out);
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    return readSpan(StatePath::fromText(path), offset, into);
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const Reconcile &reconcile)
{
    return writePatches(StatePath::fromText(path), patches, reconcile);
}

} // namespace StateFile
