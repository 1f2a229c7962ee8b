#include "windowswrite.h"
#include "windowspath.h"

#include <QRandomGenerator>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace WindowsFile;

namespace WindowsWrite {
namespace {

constexpr qint64 BlockSize = 1 << 20;
// Attributes that a replaced state keeps although the copy was made hidden.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// Puts the old bytes of the first `count` patches back and the old length; 0 or the error.
DWORD restore(const Handle &file, const QList<FilePatch> &patches, const QList<QByteArray> &old,
              qsizetype count, qint64 oldSize)
{
    DWORD first = 0;
    for (qsizetype i = 0; i < count; ++i)
        if (const DWORD error =
                writeAt(file.get(), patches.at(i).offset, old.at(i).constData(), old.at(i).size()))
            first = first ? first : error;
    LARGE_INTEGER end = {};
    end.QuadPart = oldSize;
    if (!SetFilePointerEx(file.get(), end, nullptr, FILE_BEGIN) || !SetEndOfFile(file.get()))
        first = first ? first : GetLastError();
    if (!FlushFileBuffers(file.get()))
        first = first ? first : GetLastError();
    return first;
}

} // namespace

// The only copy is written: one write per patch, those within the file before those that
// lengthen it, and the old bytes put back where a write or the flush fails.
FileOutcome inPlace(Handle &file, qint64 oldSize, QList<FilePatch> patches)
{
    std::stable_sort(patches.begin(), patches.end(), [](const FilePatch &a, const FilePatch &b) {
        return a.offset + a.bytes.size() < b.offset + b.bytes.size();
    });
    QList<QByteArray> old;
    for (const FilePatch &patch : patches) {
        QByteArray bytes(std::clamp<qint64>(oldSize - patch.offset, 0, patch.bytes.size()), '\0');
        qint64 got = 0;
        if (const DWORD error = readAt(file.get(), patch.offset, bytes.data(), bytes.size(), &got))
            return failure(error);
        bytes.truncate(got);
        old.append(bytes);
    }
    for (qsizetype i = 0; i <= patches.size(); ++i) {
        DWORD error = 0;
        if (i < patches.size())
            error = writeAt(file.get(), patches.at(i).offset, patches.at(i).bytes.constData(),
                            patches.at(i).bytes.size());
        else if (!FlushFileBuffers(file.get()))
            error = GetLastError();
        if (error) {
            const qsizetype written = std::min(i + 1, patches.size());
            return failure(error, restore(file, patches, old, written, oldSize) != 0);
        }
    }
    if (const DWORD error = file.close())
        return FileOutcome::savedUnconfirmed(reasonOf(error));
    return FileOutcome::done();
}

namespace {

struct CopyNames
{
    std::wstring copy;
    std::wstring backup;
};

// A new hidden file beside the state; the error where the folder takes none.
Handle createCopy(const std::wstring &state, CopyNames *names, DWORD *error)
{
    const QString path = QString::fromStdWString(state);
    const qsizetype slash = path.lastIndexOf(u'\\');
    const QString folder = path.left(slash + 1), stateName = path.mid(slash + 1);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString random =
            QString::number(QRandomGenerator::global()->generate() & 0xFFFFFF, 16)
                .rightJustified(6, u'0');
        names->copy =
            (folder + WindowsPath::hiddenCopyName(stateName, random, u".tmp"_s)).toStdWString();
        names->backup =
            (folder + WindowsPath::hiddenCopyName(stateName, random, u".old"_s)).toStdWString();
        Handle copy(CreateFileW(names->copy.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, 0));
        *error = copy.isOpen() ? 0 : GetLastError();
        if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
            return copy;
    }
    return Handle();
}

// Copies the state with the patches put in.
DWORD copyWithPatches(const Handle &state, qint64 size, const Handle &copy,
                      const QList<FilePatch> &patches)
{
    const qint64 end = std::max(size, StateFile::endOf(patches));
    QByteArray block;
    for (qint64 at = 0; at < end; at += BlockSize) {
        block.fill('\0', std::min(BlockSize, end - at));
        qint64 got = 0;
        const qint64 within = std::clamp<qint64>(size - at, 0, block.size());
        if (const DWORD error = readAt(state.get(), at, block.data(), within, &got))
            return error;
        if (got != within)
            return ERROR_HANDLE_EOF;
        StateFile::applyPatches(block, at, patches);
        if (const DWORD error = writeAt(copy.get(), at, block.constData(), block.size()))
            return error;
    }
    return 0;
}

} // namespace

std::optional<FileOutcome> replaceByCopy(Handle &state, const BY_HANDLE_FILE_INFORMATION &info,
                                         const std::wstring &name, const QList<FilePatch> &patches)
{
    CopyNames names;
    DWORD error = 0;
    Handle copy = createCopy(name, &names, &error);
    if (!copy.isOpen()) {
        if (error == ERROR_ACCESS_DENIED || isNoRoom(error))
            return std::nullopt;
        return failure(error);
    }
    error = copyWithPatches(state, sizeOf(info), copy, patches);
    if (!error && !FlushFileBuffers(copy.get()))
        error = GetLastError();
    if (const DWORD closed = copy.close(); !error)
        error = closed;
    if (error) {
        DeleteFileW(names.copy.c_str());
        if (isNoRoom(error))
            return std::nullopt;
        return failure(error);
    }

    for (Retry retry;;) {
        // With a backup name, a failure leaves both files under names that can be put back.
        if (ReplaceFileW(name.c_str(), names.copy.c_str(), names.backup.c_str(), 0, nullptr,
                         nullptr))
            break;
        error = GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 &&
            !MoveFileExW(names.backup.c_str(), name.c_str(), 0))
            return failure(GetLastError());
        if (error != ERROR_UNABLE_TO_MOVE_REPLACEMENT_2 && retry.again(error))
            continue;
        DeleteFileW(names.copy.c_str());
        return std::nullopt;
    }
    // The handle now holds the old contents under the backup's name.
    state.close();
    for (Retry retry; !DeleteFileW(names.backup.c_str()) && retry.again(GetLastError());) {
    }
    // The copy was made hidden; a state keeps its own attributes.
    const DWORD now = GetFileAttributesW(name.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && ((now ^ info.dwFileAttributes) & KeptAttributes)) {
        const DWORD kept = (now & ~KeptAttributes) | (info.dwFileAttributes & KeptAttributes);
        SetFileAttributesW(name.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    return FileOutcome::done();
}

} // namespace WindowsWrite
