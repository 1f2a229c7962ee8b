#pragma once

#include "statefile.h"

// The common shape of every program's load and save routine: an empty path does nothing.
// The window shows the wait cursor around them.
namespace StateRoutine {

FileOutcome load(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
FileOutcome load(const QString &path, qint64 offset, std::span<char> into);
FileOutcome save(const QString &path, const QList<FilePatch> &patches,
                 const StateFile::StillAsLoaded &stillAsLoaded = {});

} // namespace StateRoutine
