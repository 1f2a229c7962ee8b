/*
 * Guards the state file's reads and patch writes against an empty path. Each overload wraps its
 * StateFile call in a lambda and hands it to one shared check, which either skips it or returns
 * its outcome unchanged.
 */
#include "stateroutine.h"

namespace StateRoutine {
namespace {

// Takes the work as a callable, since a ready outcome would mean the file had been touched before
// the path was tested.
template <typename Path, typename Work> FileOutcome unlessEmpty(const Path &path, Work work)
{
    if (path.isEmpty())
        return FileOutcome::skipped();
    return work();
}

} // namespace

FileOutcome load(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    // A skipped load leaves `out` as it was.
    return unlessEmpty(path, [&] { return StateFile::readSpans(path, spans, out); });
}

FileOutcome load(const QByteArray &nativePath, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    return unlessEmpty(nativePath, [&] { return StateFile::readSpans(nativePath, spans, out); });
}

FileOutcome load(const QString &path, qint64 offset, std::span<char> into)
{
    return unlessEmpty(path, [&] { return StateFile::readSpan(path, offset, into); });
}

FileOutcome load(const QByteArray &nativePath, qint64 offset, std::span<char> into)
{
    return unlessEmpty(nativePath, [&] { return StateFile::readSpan(nativePath, offset, into); });
}

FileOutcome save(const QString &path, const QList<FilePatch> &patches,
                 const StateFile::Reconcile &reconcile)
{
    // `reconcile` is not called for an empty path.
    return unlessEmpty(path, [&] { return StateFile::writePatches(path, patches, reconcile); });
}

FileOutcome save(const QByteArray &nativePath, const QList<FilePatch> &patches,
                 const StateFile::Reconcile &reconcile)
{
    return unlessEmpty(nativePath,
                       [&] { return StateFile::writePatches(nativePath, patches, reconcile); });
}

} // namespace StateRoutine
