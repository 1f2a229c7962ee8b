#include "statefile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace StateFile {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("StateFile", text);
}

// Reason for refusing a path before it is opened, or empty.
QString refusalOf(const QFileInfo &info)
{
    if (info.isDir())
        return tr("It is a folder, not a file.");
    if (info.exists() && !info.isFile())
        return tr("It is not a regular file.");
    return {};
}

} // namespace

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    const QString refusal = refusalOf(QFileInfo(path));
    if (!refusal.isEmpty())
        return FileOutcome::failed(refusal);

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return FileOutcome::failed(file.errorString());

    QList<QByteArray> chunks;
    chunks.reserve(spans.size());
    for (const FileSpan &span : spans) {
        QByteArray chunk;
        if (span.offset < file.size()) {
            if (!file.seek(span.offset))
                return FileOutcome::failed(file.errorString());
            chunk = file.read(span.length);
            if (file.error() != QFileDevice::NoError)
                return FileOutcome::failed(file.errorString());
        }
        chunk.append(span.length - chunk.size(), '\0');
        chunks.append(chunk);
    }
    *out = chunks;
    return FileOutcome::done();
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches)
{
    const QFileInfo info(path);
    const QString refusal = refusalOf(info);
    if (!refusal.isEmpty())
        return FileOutcome::failed(refusal);

    QFile source(path);
    if (!source.open(QIODevice::ReadOnly))
        return FileOutcome::failed(source.errorString());
    QByteArray bytes = source.readAll();
    if (source.error() != QFileDevice::NoError)
        return FileOutcome::failed(source.errorString());
    source.close();

    for (const FilePatch &patch : patches) {
        const qint64 end = patch.offset + patch.bytes.size();
        if (end > bytes.size())
            bytes.append(end - bytes.size(), '\0');
        bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
    }

    // Writing to the link's target keeps a symbolic link a link.
    QSaveFile target(info.canonicalFilePath());
    // A folder that cannot take a temporary file still lets us write the file in place.
    target.setDirectWriteFallback(true);
    if (!target.open(QIODevice::WriteOnly))
        return FileOutcome::failed(target.errorString());
    // commit() can report success after a short write or a failed flush, so both are
    // checked here and the new contents are dropped unless every byte went out.
    if (target.write(bytes) != bytes.size() || !target.flush()) {
        const QString reason = target.errorString();
        target.cancelWriting();
        return FileOutcome::failed(reason);
    }
    if (!target.commit())
        return FileOutcome::failed(target.errorString());
    return FileOutcome::done();
}

} // namespace StateFile
