#include "windowsfile.h"
#include "windowspath.h"

#include <QDir>

#include <algorithm>
#include <utility>

namespace WindowsFile {
namespace {

// ReadFile and WriteFile take a DWORD count.
constexpr qint64 MostPerCall = 1 << 30;
// A disk quota that is used up; mingw-w64's winerror.h lacks ERROR_DISK_QUOTA_EXCEEDED.
constexpr DWORD DiskQuotaExceeded = 1295;

OVERLAPPED at(qint64 offset)
{
    OVERLAPPED where = {};
    where.Offset = DWORD(quint64(offset) & 0xFFFFFFFFu);
    where.OffsetHigh = DWORD(quint64(offset) >> 32);
    return where;
}

} // namespace

Handle::~Handle()
{
    if (isOpen())
        CloseHandle(m_handle);
}

Handle::Handle(Handle &&other) noexcept
    : m_handle(std::exchange(other.m_handle, INVALID_HANDLE_VALUE))
{
}

Handle &Handle::operator=(Handle &&other) noexcept
{
    std::swap(m_handle, other.m_handle);
    return *this;
}

DWORD Handle::close()
{
    const HANDLE handle = std::exchange(m_handle, INVALID_HANDLE_VALUE);
    return handle == INVALID_HANDLE_VALUE || CloseHandle(handle) ? 0 : GetLastError();
}

qint64 sizeOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    return qint64((quint64(info.nFileSizeHigh) << 32) | info.nFileSizeLow);
}

QString fullPath(const QString &path)
{
    // GetFullPathNameW drops a name's trailing dots and spaces, which the `\\?\` form keeps:
    // a full path only loses its "." and ".." parts.
    if (WindowsPath::isFull(path))
        return QDir::toNativeSeparators(QDir::cleanPath(path));
    const std::wstring given = QDir::toNativeSeparators(path).toStdWString();
    std::wstring full(MAX_PATH, L'\0');
    DWORD length = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
    if (length >= full.size()) {
        full.resize(length);
        length = GetFullPathNameW(given.c_str(), DWORD(full.size()), full.data(), nullptr);
    }
    if (length == 0 || length >= full.size())
        return QDir::toNativeSeparators(path);
    full.resize(length);
    return QString::fromStdWString(full);
}

std::wstring systemPath(const QString &path)
{
    return WindowsPath::extended(fullPath(path)).toStdWString();
}

QString reasonOf(DWORD error)
{
    wchar_t *text = nullptr;
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, error, 0, reinterpret_cast<wchar_t *>(&text), 0, nullptr);
    QString reason = length ? QString::fromWCharArray(text, int(length)).trimmed() : QString();
    LocalFree(text);
    // A system without words for this error still has its number.
    return reason.isEmpty() ? QString::number(error) : reason;
}

bool isNoRoom(DWORD error)
{
    return error == ERROR_DISK_FULL || error == ERROR_HANDLE_DISK_FULL ||
           error == DiskQuotaExceeded || error == ERROR_FILE_TOO_LARGE;
}

FileOutcome::Problem problemOf(DWORD error)
{
    using Problem = FileOutcome::Problem;
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
    case ERROR_INVALID_NAME:
    case ERROR_DIRECTORY:
    case ERROR_BAD_NETPATH:
    case ERROR_BAD_NET_NAME:
    case ERROR_DELETE_PENDING:
        return Problem::Missing;
    case ERROR_ACCESS_DENIED:
    case ERROR_WRITE_PROTECT:
    case ERROR_FILE_READ_ONLY:
        return Problem::WriteProtected;
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_USER_MAPPED_FILE:
        return Problem::InUse;
    default:
        return isNoRoom(error) ? Problem::NoRoom : Problem::Other;
    }
}

Fault faultOf(DWORD error)
{
    return error ? Fault::failed(problemOf(error), reasonOf(error)) : Fault();
}

Fault openFaultOf(DWORD error)
{
    if (error == ERROR_FILE_NOT_FOUND)
        return {Fault::Fact::NameVacant, problemOf(error), reasonOf(error)};
    const bool held = error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION ||
                      error == ERROR_ACCESS_DENIED || error == ERROR_UNABLE_TO_REMOVE_REPLACED;
    return held ? Fault{Fault::Fact::Held, problemOf(error), reasonOf(error)} : faultOf(error);
}

DWORD readAt(HANDLE file, qint64 offset, char *into, qint64 length, qint64 *got)
{
    *got = 0;
    while (*got < length) {
        OVERLAPPED where = at(offset + *got);
        DWORD n = 0;
        if (!ReadFile(file, into + *got, DWORD(std::min(length - *got, MostPerCall)), &n, &where)) {
            const DWORD error = GetLastError();
            return error == ERROR_HANDLE_EOF ? 0 : error;
        }
        if (n == 0)
            break;
        *got += n;
    }
    return 0;
}

DWORD writeAt(HANDLE file, qint64 offset, const char *from, qint64 length)
{
    while (length > 0) {
        OVERLAPPED where = at(offset);
        DWORD n = 0;
        if (!WriteFile(file, from, DWORD(std::min(length, MostPerCall)), &n, &where))
            return GetLastError();
        if (n == 0)
            return ERROR_WRITE_FAULT;
        from += n;
        offset += n;
        length -= n;
    }
    return 0;
}

} // namespace WindowsFile
