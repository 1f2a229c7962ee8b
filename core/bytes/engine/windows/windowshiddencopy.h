#pragma once

#include "windowsstate.h"

// The patched copy, written beside the state under a hidden name, flushed, closed and put in
// the state's place with ReplaceFileW, which keeps the state's ACL, attributes, creation time
// and alternate streams. A kill before ReplaceFileW leaves the old state and a hidden copy
// beside it; one inside it, which renames the old state to a hidden backup name before the
// copy takes the state's name, can leave the old state, whole, under that backup name. A folder
// without room for the copy says that it takes no new file, and a state that cannot be
// replaced says so.
// The copy's bytes, whose writes tell a folder without room for them.
class WindowsCopyFile : public WindowsState
{
public:
    using WindowsState::WindowsState;

    Fault write(qint64 offset, QByteArrayView bytes) override;
    Fault resize(qint64 length) override;
    Fault sync() override;
};

class WindowsHiddenCopy : public HiddenCopy
{
public:
    WindowsHiddenCopy(WindowsState &state, std::wstring target, std::wstring copy,
                      std::wstring backup, WindowsFile::Handle handle, DWORD attributes)
        : m_state(state), m_target(std::move(target)), m_copy(std::move(copy)),
          m_backup(std::move(backup)), m_file(std::move(handle), m_copy, true),
          m_attributes(attributes)
    {
    }

    OpenedFile &file() override { return m_file; }
    // ReplaceFileW keeps the state's owner, attributes and ACL itself.
    Fault takeOwner() override { return {}; }
    Fault keepMetadata() override { return {}; }
    Fault name() override { return {}; }
    // ReplaceFileW renames over the state: there is no exchange to look at or undo.
    Fault takePlace(bool *exchanged) override;
    Fault lookAtOld(FileLook *) override { return {}; }
    Fault undoExchange() override { return Fault::failed(FileOutcome::Problem::Other, {}); }
    Fault removeOld() override;
    Fault syncFolder() override { return {}; }
    void discard() override;

private:
    WindowsState &m_state;
    std::wstring m_target, m_copy, m_backup;
    WindowsCopyFile m_file;
    // The state's attributes as the save found them.
    DWORD m_attributes;
    // Where the copy holds the only new contents after a replacement that failed half-way.
    bool m_keep = false;
};

namespace WindowsFile {
// A new hidden file beside `state`, with the names of the copy and of the old state's backup.
Handle createHidden(const std::wstring &state, std::wstring *copy, std::wstring *backup,
                    DWORD *error);
} // namespace WindowsFile
