#pragma once

#include "statefile.h"

// The common shape of every program's load and save routine: an empty path does nothing,
// and the wait cursor shows while the file is open.
namespace StateRoutine {

FileOutcome load(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
FileOutcome save(const QString &path, const QList<FilePatch> &patches);

} // namespace StateRoutine
