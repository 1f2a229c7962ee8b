#pragma once

#include "statefile.h"

// The common shape of every program's load and save routine: an empty path does nothing.
// The window shows the wait cursor around them. Each takes the path as text or as the bytes
// by which the system names it (statepath.h).
namespace StateRoutine {

FileOutcome load(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
FileOutcome load(const QByteArray &nativePath, const QList<FileSpan> &spans,
                 QList<QByteArray> *out);
FileOutcome load(const QString &path, qint64 offset, std::span<char> into);
FileOutcome load(const QByteArray &nativePath, qint64 offset, std::span<char> into);
// An empty `reconcile` saves without asking ("Save anyway").
FileOutcome save(const QString &path, const QList<FilePatch> &patches,
                 const StateFile::Reconcile &reconcile = {});
FileOutcome save(const QByteArray &nativePath, const QList<FilePatch> &patches,
                 const StateFile::Reconcile &reconcile = {});

} // namespace StateRoutine
