#include "windowsfileaccess.h"
#include "windowsfile.h"
#include "windowspath.h"
#include "windowswrite.h"

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;
using namespace WindowsFile;

namespace WindowsFileAccess {
namespace {

using Problem = FileOutcome::Problem;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Handle open(const std::wstring &path, DWORD access, DWORD share)
{
    return Handle(
        CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, 0));
}

// The read-only attribute in the system's words; Windows refuses such a file to writers with
// "Access denied" where it has no words of its own for it.
QString readOnlyReason()
{
    const QString reason = reasonOf(ERROR_FILE_READ_ONLY);
    return reason == QString::number(ERROR_FILE_READ_ONLY) ? reasonOf(ERROR_ACCESS_DENIED) : reason;
}

// Refuses what cannot be a state from its attributes, before anything opens it.
std::optional<FileOutcome> refusalOf(const std::wstring &path, DWORD *attributes)
{
    *attributes = GetFileAttributesW(path.c_str());
    if (*attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        const FileOutcome outcome = failure(error);
        // Kept for the caller, which tells a missing name from other failures.
        SetLastError(error);
        return outcome;
    }
    if (*attributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileOutcome::failed(Problem::Folder, {});
    if (*attributes & FILE_ATTRIBUTE_DEVICE)
        return FileOutcome::failed(Problem::NotAFile, {});
    return std::nullopt;
}

// What the open handle holds, where it is a file on a disk.
std::optional<FileOutcome> infoOf(const Handle &file, BY_HANDLE_FILE_INFORMATION *info)
{
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return FileOutcome::failed(Problem::NotAFile, {});
    if (!GetFileInformationByHandle(file.get(), info))
        return failure(GetLastError());
    if (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return FileOutcome::failed(Problem::Folder, {});
    return std::nullopt;
}

// Each span's bytes, zeros past the end of the file.
DWORD readSpansOf(const Handle &file, qint64 size, const QList<FileSpan> &spans,
                  QList<QByteArray> *out)
{
    out->clear();
    for (const FileSpan &span : spans) {
        QByteArray chunk(span.length, '\0');
        const qint64 within = std::clamp<qint64>(size - span.offset, 0, span.length);
        qint64 got = 0;
        if (const DWORD error = readAt(file.get(), span.offset, chunk.data(), within, &got))
            return error;
        out->append(chunk);
    }
    return 0;
}

FileOutcome load(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    const std::wstring name = systemPath(path);
    DWORD attributes = 0;
    if (const auto refusal = refusalOf(name, &attributes))
        return *refusal;
    Handle file;
    QString refusedWrite;
    for (Retry retry;;) {
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            refusedWrite = readOnlyReason();
        } else {
            file = open(name, GENERIC_READ | GENERIC_WRITE, ShareAll);
            if (file.isOpen())
                break;
            if (const DWORD error = GetLastError();
                error == ERROR_ACCESS_DENIED || error == ERROR_WRITE_PROTECT)
                refusedWrite = reasonOf(error);
        }
        file = open(name, GENERIC_READ, ShareAll);
        if (file.isOpen())
            break;
        if (const DWORD error = GetLastError(); !retry.again(error)) {
            const Problem problem = problemOf(error);
            return FileOutcome::failed(problem == Problem::WriteProtected ? Problem::Unreadable
                                                                          : problem,
                                       reasonOf(error));
        }
    }
    BY_HANDLE_FILE_INFORMATION info = {};
    if (const auto refusal = infoOf(file, &info))
        return *refusal;
    QList<FileSpan> wanted = spans;
    wanted.append({0, StateFile::Signature.size()});
    QList<QByteArray> read;
    if (const DWORD error = readSpansOf(file, sizeOf(info), wanted, &read))
        return FileOutcome::failed(Problem::Unreadable, reasonOf(error));
    const QByteArray head = read.takeLast();
    const bool notAState =
        sizeOf(info) < StateFile::Signature.size() || QByteArrayView(head) != StateFile::Signature;
    *out = read;
    FileOutcome outcome = FileOutcome::done().withLength(sizeOf(info));
    if (!refusedWrite.isEmpty())
        outcome = outcome.withWriteProtectedNote(refusedWrite);
    return notAState ? outcome.withNotAStateNote() : outcome;
}

struct Opened
{
    Handle file;
    // Whether other writers are kept out; not where another program holds the state open
    // with write sharing, which the save then shares.
    bool locked = false;
    // Where nothing opened, why.
    std::optional<FileOutcome> refusal;
};

// Opens the state for the save, keeping other writers out where it can. Another editor's save
// puts its copy in the state's place by two renames, so that for a moment there is no file of
// that name: that is tried again for as long as a lock is.
Opened openForSave(const std::wstring &name)
{
    for (Retry retry;;) {
        DWORD attributes = 0;
        if (auto refusal = refusalOf(name, &attributes)) {
            if (GetLastError() == ERROR_FILE_NOT_FOUND && retry.wait())
                continue;
            return {Handle(), false, refusal};
        }
        // Tested on the attribute itself: Wine running as root opens such a file for writing.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return {Handle(), false,
                    FileOutcome::failed(Problem::WriteProtected, readOnlyReason())};
        Handle file = open(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE);
        if (file.isOpen())
            return {std::move(file), true, std::nullopt};
        DWORD error = GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            file = open(name, GENERIC_READ | GENERIC_WRITE, ShareAll);
            if (file.isOpen())
                return {std::move(file), false, std::nullopt};
            error = GetLastError();
        }
        if (error == ERROR_FILE_NOT_FOUND ? retry.wait() : retry.again(error))
            continue;
        return {Handle(), false, failure(error)};
    }
}

// The path of what the handle holds, links resolved, so that a link stays a link.
std::wstring finalPathOf(const Handle &file, const std::wstring &name)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file.get(), path.data(), DWORD(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length);
        length = GetFinalPathNameByHandleW(file.get(), path.data(), DWORD(path.size()), 0);
    }
    if (length == 0 || length >= path.size())
        return name;
    path.resize(length);
    return path;
}

} // namespace

FileOutcome readSpans(const QString &path, const QList<FileSpan> &spans, QList<QByteArray> *out)
{
    return load(path, spans, out);
}

FileOutcome readSpan(const QString &path, qint64 offset, std::span<char> into)
{
    QList<QByteArray> read;
    const FileOutcome outcome = load(path, {{offset, qint64(into.size())}}, &read);
    if (outcome.isDone())
        std::copy(read.constFirst().cbegin(), read.constFirst().cend(), into.begin());
    return outcome;
}

FileOutcome writePatches(const QString &path, const QList<FilePatch> &patches,
                         const StateFile::Reconcile &reconcile)
{
    const std::wstring name = systemPath(path);
    Opened opened = openForSave(name);
    if (opened.refusal)
        return *opened.refusal;
    BY_HANDLE_FILE_INFORMATION info = {};
    if (const auto refusal = infoOf(opened.file, &info))
        return *refusal;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        return FileOutcome::failed(Problem::WriteProtected, readOnlyReason());

    QList<FilePatch> toWrite = patches;
    if (reconcile) {
        QList<QByteArray> now;
        if (const DWORD error =
                readSpansOf(opened.file, sizeOf(info), StateFile::spansOf(patches), &now))
            return failure(error);
        std::optional<QList<FilePatch>> reconciled = reconcile(now);
        if (!reconciled)
            return FileOutcome::changedOnDisk();
        toWrite = std::move(*reconciled);
    }
    // A file with other names keeps them only if it keeps its identity; a file that another
    // program holds open cannot be replaced.
    if (opened.locked && info.nNumberOfLinks <= 1) {
        const std::wstring target = (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
                                        ? finalPathOf(opened.file, name)
                                        : name;
        if (auto replaced = WindowsWrite::replaceByCopy(opened.file, info, target, toWrite))
            return *replaced;
    }
    return WindowsWrite::inPlace(opened.file, sizeOf(info), toWrite);
}

QString virtualStoreCopy(const QString &path)
{
    const QStringList programFolders{qEnvironmentVariable("ProgramFiles"),
                                     qEnvironmentVariable("ProgramFiles(x86)"),
                                     qEnvironmentVariable("ProgramW6432")};
    const QString copy = WindowsPath::virtualStoreOf(fullPath(path), programFolders,
                                                     qEnvironmentVariable("LOCALAPPDATA"));
    if (copy.isEmpty())
        return {};
    const DWORD attributes = GetFileAttributesW(systemPath(copy).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
        return {};
    return copy;
}

} // namespace WindowsFileAccess
