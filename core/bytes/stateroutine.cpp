#include "stateroutine.h"

namespace StateRoutine {

FileOutcome load(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    if (path.isEmpty())
        return FileOutcome::skipped();
    return StateFile::readSpans(path, spans, out);
}

FileOutcome load(const QString &path, qint64 offset, std::span<char> into)
{
    if (path.isEmpty())
        return FileOutcome::skipped();
    return StateFile::readSpan(path, offset, into);
}

FileOutcome save(const QString &path, const QList<FilePatch> &patches,
                 const StateFile::StillAsLoaded &stillAsLoaded)
{
    if (path.isEmpty())
        return FileOutcome::skipped();
    return StateFile::writePatches(path, patches, stillAsLoaded);
}

} // namespace StateRoutine
