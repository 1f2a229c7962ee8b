#include "posixfileaccess.h"

#ifdef __linux__

#include "posixcalls.h"
#include "posixcopy.h"
#include "posixinplace.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace PosixFileAccess {
namespace {

using namespace Qt::StringLiterals;
using namespace PosixCalls;
using PosixCopy::copyWithPatches;
using PosixCopy::keepMetadata;
using PosixCopy::linkTemporary;
using PosixCopy::openTemporary;
using PosixInPlace::writeInPlace;

// Errors that mean "not allowed here", where writing in place may still be allowed.
bool isRefusal(int error)
{
    return error == EACCES || error == EPERM || error == ENOTSUP;
}

struct Replacement
{
    FileOutcome outcome = FileOutcome::done();
    // Empty, or why the copy could not stand in for the file.
    QString refusal;
};

Replacement replaceByCopy(int source, const struct stat &st, int folder, const QByteArray &realPath,
                          const QList<FilePatch> &patches)
{
    const QByteArray stateName = realPath.mid(realPath.lastIndexOf('/') + 1);
    const QString file = displayName(realPath);
    QByteArray tempName;
    bool isNamed = false;
    int error = 0;
    Fd temp = openTemporary(folder, stateName, &tempName, &isNamed, &error);
    if (!temp.isOpen()) {
        const QString reason =
            failure(tr("Could not create a temporary file beside \u201c%1\u201d").arg(file), error);
        if (error == EACCES || error == EPERM)
            return {FileOutcome::done(), reason};
        return {FileOutcome::failed(reason), {}};
    }
    bool linked = isNamed;
    const auto abandon = [&](const QString &reason, const QString &refusal = {}) {
        if (linked)
            ::unlinkat(folder, tempName.constData(), 0);
        return Replacement{FileOutcome::failed(reason), refusal};
    };

    if ((error = copyWithPatches(source, st, temp.get(), patches)))
        return abandon(
            failure(tr("Could not write the new contents of \u201c%1\u201d").arg(file), error));
    if ((error = keepMetadata(source, st, temp.get()))) {
        const QString reason =
            failure(tr("Could not give the new contents of \u201c%1\u201d its owner, mode and "
                       "attributes")
                        .arg(file),
                    error);
        return isRefusal(error) ? abandon(reason, reason) : abandon(reason);
    }
    // On journalling file systems this commit also carries the owner, mode and attributes set
    // above, since they belong to the same new inode.
    if (::fdatasync(temp.get()) != 0)
        return abandon(failure(
            tr("Could not sync the new contents of \u201c%1\u201d to disk").arg(file), errno));
    if (!isNamed) {
        if ((error = linkTemporary(temp.get(), folder, stateName, &tempName)))
            return abandon(
                failure(tr("Could not name the new contents of \u201c%1\u201d").arg(file), error));
        linked = true;
    }
    // Renamed right after the link, so that a crash between the two is as unlikely as can be.
    if (::renameat(folder, tempName.constData(), folder, stateName.constData()) != 0)
        return abandon(failure(tr("Could not replace \u201c%1\u201d").arg(file), errno));
    linked = false;
    if ((error = temp.close()))
        return {FileOutcome::failed(failure(
                    tr("\u201c%1\u201d holds the new contents, but closing them failed").arg(file),
                    error)),
                {}};
    if (::fsync(folder) != 0)
        return {FileOutcome::failed(failure(tr("\u201c%1\u201d holds the new contents, but its "
                                               "folder could not be synced to disk")
                                                .arg(file),
                                            errno)),
                {}};
    return {};
}

// Fills `into` from `offset` of the open file, zeros past its end; the reason if that failed.
QString readAt(const Fd &fd, const struct stat &st, const QByteArray &name, qint64 offset,
               std::span<char> into)
{
    const qint64 length = qint64(into.size());
    const qint64 within = std::clamp<qint64>(st.st_size - offset, 0, length);
    qint64 got = 0;
    if (within > 0) {
        if (const int error = readFully(fd.get(), into.data(), within, offset, &got))
            return failure(tr("Could not read \u201c%1\u201d").arg(displayName(name)), error);
    }
    std::memset(into.data() + got, 0, size_t(length - got));
    return {};
}

} // namespace

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    const QByteArray name = QFile::encodeName(path);
    Fd fd;
    struct stat st = {};
    if (const QString reason = openRegular(name, O_RDONLY, &fd, &st); !reason.isEmpty())
        return FileOutcome::failed(reason);

    QList<QByteArray> chunks;
    chunks.reserve(spans.size());
    for (const FileSpan &span : spans) {
        QByteArray chunk(span.length, Qt::Uninitialized);
        if (const QString reason =
                readAt(fd, st, name, span.offset, {chunk.data(), size_t(span.length)});
            !reason.isEmpty())
            return FileOutcome::failed(reason);
        chunks.append(chunk);
    }
    *out = chunks;
    return FileOutcome::done();
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    const QByteArray name = QFile::encodeName(path);
    Fd fd;
    struct stat st = {};
    if (const QString reason = openRegular(name, O_RDONLY, &fd, &st); !reason.isEmpty())
        return FileOutcome::failed(reason);
    if (const QString reason = readAt(fd, st, name, offset, into); !reason.isEmpty())
        return FileOutcome::failed(reason);
    return FileOutcome::done();
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches)
{
    ignoreFileSizeSignal();
    const QByteArray name = QFile::encodeName(path);
    Fd source;
    struct stat st = {};
    if (const QString reason = openRegular(name, O_RDONLY, &source, &st); !reason.isEmpty())
        return FileOutcome::failed(reason);

    const QByteArray realPath = realPathOf(source.get(), name);
    const QByteArray folderPath = realPath.left(std::max<qsizetype>(1, realPath.lastIndexOf('/')));
    const Fd folder(::open(folderPath.constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folder.isOpen())
        return FileOutcome::failed(failure(
            tr("Could not open the folder of \u201c%1\u201d").arg(displayName(realPath)), errno));

    // A file with other names keeps them only if it keeps its inode.
    if (st.st_nlink > 1)
        return writeInPlace(realPath, st, patches,
                            tr("\u201c%1\u201d has other names.").arg(displayName(realPath)));
    const Replacement replaced = replaceByCopy(source.get(), st, folder.get(), realPath, patches);
    if (replaced.refusal.isEmpty())
        return replaced.outcome;
    return writeInPlace(realPath, st, patches, replaced.refusal);
}

} // namespace PosixFileAccess

#endif
