#pragma once

#include "windowsfile.h"
#include "windowssavelock.h"

// A state open on Windows. `locked` tells that other writers are kept out; not where another
// program holds the state open with write sharing, which the save then shares. The open's
// share mode is the lock against other programs, and `saveLock` the one that other editors'
// saves wait for, held until the state is closed and gone; the system gives no reservation of
// room without a write.
class WindowsState : public OpenedState
{
public:
    WindowsState(WindowsFile::Handle handle, std::wstring name, bool locked,
                 WindowsSaveLock saveLock = {})
        : m_saveLock(std::move(saveLock)), m_handle(std::move(handle)), m_name(std::move(name)),
          m_locked(locked)
    {
    }

    HANDLE handle() const { return m_handle.get(); }
    const std::wstring &name() const { return m_name; }

    Fault look(FileLook *look) override;
    // ReadFile and WriteFile at an offset, several calls where a span passes a DWORD's count.
    Fault read(qint64 offset, std::span<char> into, qint64 *got) override;
    Fault write(qint64 offset, QByteArrayView bytes) override;
    // Moves the end of the file to `length`, as SetEndOfFile does at the file pointer.
    Fault resize(qint64 length) override;
    // FlushFileBuffers: the data and what describes the file.
    Fault sync() override;
    Fault close() override;
    Fault reserve(qint64, qint64) override { return {}; }
    Fault dataRanges(qint64 size, QList<std::pair<qint64, qint64>> *ranges) override
    {
        ranges->append({0, size});
        return {};
    }
    Fault lock() override { return {}; }
    bool heldElsewhere() override { return !m_locked; }
    // Beside the file that the state's name leads to, links resolved (windowshiddencopy.cpp).
    Fault createCopy(std::unique_ptr<HiddenCopy> *copy) override;
    void removeLeftoverCopies() override;

private:
    // Given up after the handle closes, so that the editor it lets go on finds the file free.
    WindowsSaveLock m_saveLock;
    WindowsFile::Handle m_handle;
    std::wstring m_name;
    bool m_locked;
};

namespace WindowsFile {
FileLook lookOf(const BY_HANDLE_FILE_INFORMATION &info);
// 0 or the error.
DWORD resizeTo(HANDLE file, qint64 length);
} // namespace WindowsFile
