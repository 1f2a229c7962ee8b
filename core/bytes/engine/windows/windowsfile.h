#pragma once

#include "stateprimitives.h"

#include <QString>

#include <string>
#include <windows.h>

// The Win32 calls that the Windows route of the state file is built from: handles that close
// themselves, full reads and writes at an offset, the system's words for an error, and the
// `\\?\` form of every path, so that long paths work.
namespace WindowsFile {

class Handle
{
public:
    explicit Handle(HANDLE handle = INVALID_HANDLE_VALUE) : m_handle(handle) {}
    ~Handle();
    Handle(const Handle &) = delete;
    Handle &operator=(const Handle &) = delete;
    Handle(Handle &&other) noexcept;
    Handle &operator=(Handle &&other) noexcept;

    HANDLE get() const { return m_handle; }
    bool isOpen() const { return m_handle != INVALID_HANDLE_VALUE; }
    // Returns the error of a failing CloseHandle, or 0.
    DWORD close();

private:
    HANDLE m_handle;
};

qint64 sizeOf(const BY_HANDLE_FILE_INFORMATION &info);

// The full path of `path` in the `\\?\` form, which lifts the limit of 260 characters.
std::wstring systemPath(const QString &path);
// The full path of `path` in its ordinary form.
QString fullPath(const QString &path);

// The system's own words for an error, through FormatMessageW.
QString reasonOf(DWORD error);
FileOutcome::Problem problemOf(DWORD error);
// The fault of a call that failed with `error`; Go for 0.
Fault faultOf(DWORD error);
// The same for a call that reaches a file by its name: Held where a scanner, the search indexer
// or a sync client may hold it for a moment, NameVacant where the name holds no file.
Fault openFaultOf(DWORD error);
bool isNoRoom(DWORD error);

// Reads up to `length` bytes at `offset`, fewer only where the file ends; 0 or the error.
DWORD readAt(HANDLE file, qint64 offset, char *into, qint64 length, qint64 *got);
// Writes all bytes at `offset`, past the end too; 0 or the error.
DWORD writeAt(HANDLE file, qint64 offset, const char *from, qint64 length);

} // namespace WindowsFile
