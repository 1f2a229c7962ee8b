#include "windowssavelock.h"

#include <atomic>

using namespace WindowsFile;

namespace {

std::atomic<WindowsSaveLock::WaitNotice> waitNotice = nullptr;

quint64 indexOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    return (quint64(info.nFileIndexHigh) << 32) | info.nFileIndexLow;
}

// What `name` holds now, learnt through an open for no access at all, which no share mode
// refuses. `*error` tells why not; 0 for a folder or a device, which no save takes.
bool identify(const std::wstring &name, BY_HANDLE_FILE_INFORMATION *info, DWORD *error)
{
    *error = 0;
    const DWORD attributes = GetFileAttributesW(name.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        *error = GetLastError();
        return false;
    }
    if (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_DEVICE))
        return false;
    const Handle file(CreateFileW(name.c_str(), 0,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                  OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.isOpen() || !GetFileInformationByHandle(file.get(), info)) {
        *error = GetLastError();
        return false;
    }
    return true;
}

} // namespace

WindowsSaveLock::~WindowsSaveLock()
{
    if (m_mutex.isOpen())
        ReleaseMutex(m_mutex.get());
}

void WindowsSaveLock::setWaitNotice(WaitNotice notice)
{
    waitNotice = notice;
}

Fault WindowsSaveLock::take(const std::wstring &name)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    DWORD error = 0;
    // Another save's renames leave no file of the name for a moment.
    if (!identify(name, &info, &error))
        return error == ERROR_FILE_NOT_FOUND ? openFaultOf(error) : Fault();
    const std::wstring mutexName = L"Local\\CorvantaEditorsSave-" +
                                   std::to_wstring(info.dwVolumeSerialNumber) + L'-' +
                                   std::to_wstring(indexOf(info));
    const HANDLE made = CreateMutexW(nullptr, FALSE, mutexName.c_str());
    if (!made)
        return {};
    Handle mutex(made);
    DWORD waited = WaitForSingleObject(made, 0);
    if (waited == WAIT_TIMEOUT) {
        if (const WaitNotice notice = waitNotice)
            notice();
        waited = WaitForSingleObject(made, MostWait);
    }
    // An abandoned mutex is one whose save was killed: it is this save's now.
    if (waited == WAIT_TIMEOUT)
        return Fault::failed(FileOutcome::Problem::InUse, reasonOf(ERROR_SHARING_VIOLATION));
    if (waited != WAIT_OBJECT_0 && waited != WAIT_ABANDONED)
        return {};
    m_mutex = std::move(mutex);
    m_volume = info.dwVolumeSerialNumber;
    m_index = indexOf(info);
    return {};
}

bool WindowsSaveLock::covers(const BY_HANDLE_FILE_INFORMATION &info) const
{
    return !m_mutex.isOpen() || (info.dwVolumeSerialNumber == m_volume && indexOf(info) == m_index);
}
