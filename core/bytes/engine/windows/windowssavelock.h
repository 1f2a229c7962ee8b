#pragma once

#include "windowsfile.h"

// Saves by these editors take turns on one state, across processes: a named mutex per file,
// held from before the state is opened for writing until the save ends. The share mode of
// the save's open keeps every writer out, but a second editor that meets it cannot tell our
// save, which ends, from a program that holds the state for good. The mutex tells them
// apart: a second editor that finds it held waits for the first editor's save for as long as
// that runs (a large state on a USB stick or a network share takes many seconds), up to a
// bound for a save that hangs; a save that is killed gives the mutex up as it dies. A program
// of another maker takes no such mutex, so the sharing violation it causes is still told
// after the engine's short wait for a holder.
//
// The mutex is named after the file itself (its volume's serial number and its file index),
// so that every name and link of one file finds the same one; it lives in the session's
// namespace, where the player's own editors run.
class WindowsSaveLock
{
public:
    // How long a save waits for another editor's save of the same file, in milliseconds.
    static constexpr DWORD MostWait = 30'000;

    WindowsSaveLock() = default;
    ~WindowsSaveLock();
    WindowsSaveLock(WindowsSaveLock &&other) noexcept = default;
    WindowsSaveLock &operator=(WindowsSaveLock &&) = delete;

    // Takes the lock of the file that `name` holds now, waiting while another editor's save
    // holds it. InUse where that save held it past the bound; NameVacant where no file has the
    // name, which another save's renames leave for a moment. Where the file or the mutex cannot
    // be had otherwise, nothing is held: the open that follows tells what is wrong, and its
    // share mode still keeps other writers out.
    Fault take(const std::wstring &name);
    // Whether `info` is of the file that the lock was taken for: while this save waited,
    // another editor's save may have put a new file under the name. True where nothing is
    // held.
    bool covers(const BY_HANDLE_FILE_INFORMATION &info) const;

    // Called on the waiting thread each time a save begins to wait for another editor's, so
    // that a test knows that the second save waits rather than guessing it from the time.
    using WaitNotice = void (*)();
    static void setWaitNotice(WaitNotice notice);

private:
    // Released on the thread that took it, which is the save's: a mutex belongs to a thread.
    WindowsFile::Handle m_mutex;
    DWORD m_volume = 0;
    quint64 m_index = 0;
};
