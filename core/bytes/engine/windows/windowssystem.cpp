#include "statepath.h"
#include "windowsfile.h"
#include "windowspath.h"
#include "windowssavelock.h"
#include "windowsstate.h"

using namespace WindowsFile;

namespace {

using Problem = FileOutcome::Problem;

constexpr DWORD ShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Handle open(const std::wstring &path, DWORD access, DWORD share, DWORD flags = 0)
{
    return Handle(CreateFileW(path.c_str(), access, share, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | flags, 0));
}

std::wstring nameOf(const QByteArray &path)
{
    return systemPath(StatePath::toText(path));
}

// The read-only attribute in the system's words; Windows refuses such a file to writers with
// "Access denied" where it has no words of its own for it.
QString readOnlyReason()
{
    const QString reason = reasonOf(ERROR_FILE_READ_ONLY);
    return reason == QString::number(ERROR_FILE_READ_ONLY) ? reasonOf(ERROR_ACCESS_DENIED) : reason;
}

// Refuses what cannot be a state from its attributes, before anything opens it. Of the
// looks that fail, only a name that holds no file may be another save's renames.
Fault refusalOf(const std::wstring &path, DWORD *attributes)
{
    *attributes = GetFileAttributesW(path.c_str());
    if (*attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return error == ERROR_FILE_NOT_FOUND ? openFaultOf(error) : faultOf(error);
    }
    if (*attributes & FILE_ATTRIBUTE_DIRECTORY)
        return Fault::failed(Problem::Folder, {});
    if (*attributes & FILE_ATTRIBUTE_DEVICE)
        return Fault::failed(Problem::NotAFile, {});
    return {};
}

// What the open handle holds, where it is a file on a disk.
Fault refusalOfOpen(const Handle &file, BY_HANDLE_FILE_INFORMATION *info)
{
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return Fault::failed(Problem::NotAFile, {});
    if (!GetFileInformationByHandle(file.get(), info))
        return faultOf(GetLastError());
    if (info->dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
        return Fault::failed(Problem::Folder, {});
    return {};
}

// Win32's wide-character calls, every path in its `\\?\` form so that long paths work and a
// full path keeps its trailing dots and spaces. A sharing violation, or a refusal from a
// scanner or indexer that holds the state for a moment, is told as Held, and a name that holds
// no file as NameVacant: the engine makes the call again for a moment.
class WindowsSystem : public StatePrimitives
{
public:
    // Shared with every other opener, so that an emulator that holds the state is never
    // refused; write protection is learnt from the read-only attribute.
    Fault readState(const QByteArray &path, StateReader &reader, QString *writeRefusal) override
    {
        const std::wstring name = nameOf(path);
        DWORD attributes = 0;
        if (Fault refusal = refusalOf(name, &attributes))
            return refusal;
        if (attributes & FILE_ATTRIBUTE_READONLY)
            *writeRefusal = readOnlyReason();
        Handle handle = open(name, GENERIC_READ, ShareAll);
        if (!handle.isOpen()) {
            // Refused to a reader, a file is unreadable rather than write-protected.
            Fault fault = openFaultOf(GetLastError());
            if (fault.problem == Problem::WriteProtected)
                fault.problem = Problem::Unreadable;
            return fault;
        }
        BY_HANDLE_FILE_INFORMATION info = {};
        if (Fault refusal = refusalOfOpen(handle, &info))
            return refusal;
        WindowsState file(std::move(handle), name, true);
        const Fault fault = reader.readFrom(file, sizeOf(info));
        // Closing a file opened for reading alone tells nothing of what was read.
        file.close();
        return fault;
    }

    // Denies other writers, and holds that for the length of the save, so that two editors
    // saving at once both land: the second waits for the first on the save lock, then patches
    // what the first wrote. A save that puts its copy in the state's place does so by two
    // renames, so that for a moment there is no file of that name.
    Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedState> *file) override
    {
        const std::wstring name = nameOf(path);
        // Another editor's save of this state is waited for as long as it runs, up to a bound.
        WindowsSaveLock saveLock;
        if (Fault fault = saveLock.take(name))
            return fault;
        DWORD attributes = 0;
        if (Fault refusal = refusalOf(name, &attributes))
            return refusal;
        // Tested on the attribute itself: Wine running as root opens such a file for writing.
        if (attributes & FILE_ATTRIBUTE_READONLY)
            return Fault::failed(Problem::WriteProtected, readOnlyReason());
        bool locked = true;
        Handle handle =
            open(name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE);
        DWORD error = handle.isOpen() ? 0 : GetLastError();
        if (error == ERROR_SHARING_VIOLATION) {
            locked = false;
            handle = open(name, GENERIC_READ | GENERIC_WRITE, ShareAll);
            error = handle.isOpen() ? 0 : GetLastError();
        }
        if (error)
            return openFaultOf(error);
        BY_HANDLE_FILE_INFORMATION info = {};
        if (Fault refusal = refusalOfOpen(handle, &info))
            return refusal;
        if (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY)
            return Fault::failed(Problem::WriteProtected, readOnlyReason());
        if (!saveLock.covers(info))
            return Fault::of(Fault::Fact::NameLost);
        *file =
            std::make_unique<WindowsState>(std::move(handle), name, locked, std::move(saveLock));
        return {};
    }

    // An open for no access at all, which no share mode refuses.
    Fault lookAtName(const QByteArray &path, FileLook *look) override
    {
        const Handle handle = open(nameOf(path), 0, ShareAll, FILE_FLAG_BACKUP_SEMANTICS);
        BY_HANDLE_FILE_INFORMATION info = {};
        if (!handle.isOpen() || !GetFileInformationByHandle(handle.get(), &info))
            return faultOf(GetLastError());
        *look = lookOf(info);
        return {};
    }

    QByteArray virtualStoreCopy(const QByteArray &path) override
    {
        const QStringList programFolders{qEnvironmentVariable("ProgramFiles"),
                                         qEnvironmentVariable("ProgramFiles(x86)"),
                                         qEnvironmentVariable("ProgramW6432")};
        const QString copy =
            WindowsPath::virtualStoreOf(fullPath(StatePath::toText(path)), programFolders,
                                        qEnvironmentVariable("LOCALAPPDATA"));
        if (copy.isEmpty())
            return {};
        const DWORD attributes = GetFileAttributesW(systemPath(copy).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY))
            return {};
        return StatePath::fromText(copy);
    }
};

} // namespace

StatePrimitives &StateSystem::native()
{
    static WindowsSystem system;
    return system;
}
