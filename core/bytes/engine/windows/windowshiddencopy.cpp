#include "windowshiddencopy.h"
#include "leftovercopies.h"
#include "windowsleftovers.h"
#include "windowspath.h"

using namespace Qt::StringLiterals;
using namespace WindowsFile;

namespace {

// Attributes that a replaced state keeps although the copy was made hidden.
constexpr DWORD KeptAttributes =
    FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;

// A folder without room for the copy takes no new file.
Fault copyFault(DWORD error)
{
    return isNoRoom(error) ? Fault::of(Fault::Fact::NoNewFile) : faultOf(error);
}

// The path of what the handle holds, links resolved, so that a link stays a link.
std::wstring finalPathOf(HANDLE file, const std::wstring &name)
{
    std::wstring path(MAX_PATH, L'\0');
    DWORD length = GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), 0);
    if (length >= path.size()) {
        path.resize(length);
        length = GetFinalPathNameByHandleW(file, path.data(), DWORD(path.size()), 0);
    }
    if (length == 0 || length >= path.size())
        return name;
    path.resize(length);
    return path;
}

// The state's path, links resolved, beside which its hidden copies lie.
std::wstring targetOf(const WindowsState &state, const BY_HANDLE_FILE_INFORMATION &info)
{
    return (info.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT)
               ? finalPathOf(state.handle(), state.name())
               : state.name();
}

} // namespace

namespace WindowsFile {

Handle createHidden(const std::wstring &state, std::wstring *copy, std::wstring *backup,
                    DWORD *error)
{
    const QString path = QString::fromStdWString(state);
    const qsizetype slash = path.lastIndexOf(u'\\');
    const QString folder = path.left(slash + 1), stateName = path.mid(slash + 1);
    *error = ERROR_FILE_EXISTS;
    // A slot whose old contents a live save still holds under its backup name is taken too.
    for (int slot = 0; slot < LeftoverCopies::Slots; ++slot) {
        *copy = (folder + WindowsPath::hiddenCopyName(stateName, slot, u".tmp"_s)).toStdWString();
        *backup = (folder + WindowsPath::hiddenCopyName(stateName, slot, u".old"_s)).toStdWString();
        if (GetFileAttributesW(backup->c_str()) != INVALID_FILE_ATTRIBUTES)
            continue;
        Handle made(CreateFileW(copy->c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                FILE_ATTRIBUTE_HIDDEN, 0));
        *error = made.isOpen() ? 0 : GetLastError();
        if (*error != ERROR_FILE_EXISTS && *error != ERROR_ALREADY_EXISTS)
            return made;
    }
    return Handle();
}

} // namespace WindowsFile

Fault WindowsCopyFile::write(qint64 offset, QByteArrayView bytes)
{
    return copyFault(writeAt(handle(), offset, bytes.data(), bytes.size()));
}

Fault WindowsCopyFile::resize(qint64 length)
{
    return copyFault(resizeTo(handle(), length));
}

Fault WindowsCopyFile::sync()
{
    return FlushFileBuffers(handle()) ? Fault() : copyFault(GetLastError());
}

// With a backup name, a failure leaves both files under names that can be put back.
Fault WindowsHiddenCopy::takePlace(bool *exchanged)
{
    *exchanged = false;
    if (Fault fault = m_file.close())
        return fault;
    if (!ReplaceFileW(m_target.c_str(), m_copy.c_str(), m_backup.c_str(), 0, nullptr, nullptr)) {
        const DWORD error = GetLastError();
        if (error == ERROR_UNABLE_TO_MOVE_REPLACEMENT_2) {
            if (!MoveFileExW(m_backup.c_str(), m_target.c_str(), 0)) {
                m_keep = true;
                return faultOf(GetLastError());
            }
            return Fault::of(Fault::Fact::NotReplaced);
        }
        // A holder of the state or of the copy for a moment is told as such; any other refusal
        // leaves the state as it was, under its name.
        const Fault fault = openFaultOf(error);
        return fault.fact == Fault::Fact::Held ? fault : Fault::of(Fault::Fact::NotReplaced);
    }
    // The copy was made hidden; a state keeps its own attributes.
    const DWORD now = GetFileAttributesW(m_target.c_str());
    if (now != INVALID_FILE_ATTRIBUTES && ((now ^ m_attributes) & KeptAttributes)) {
        const DWORD kept = (now & ~KeptAttributes) | (m_attributes & KeptAttributes);
        SetFileAttributesW(m_target.c_str(), kept ? kept : FILE_ATTRIBUTE_NORMAL);
    }
    return {};
}

// The backup is the old contents, which the save no longer needs: a failure to remove it is
// no failure of the save, and a holder of it is told only so that the engine waits a moment.
Fault WindowsHiddenCopy::removeOld()
{
    if (DeleteFileW(m_backup.c_str()))
        return {};
    const Fault fault = openFaultOf(GetLastError());
    return fault.fact == Fault::Fact::Held ? fault : Fault();
}

void WindowsHiddenCopy::discard()
{
    m_file.close();
    if (!m_keep)
        DeleteFileW(m_copy.c_str());
}

void WindowsState::removeLeftoverCopies()
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (GetFileInformationByHandle(handle(), &info))
        WindowsLeftovers::removeBeside(targetOf(*this, info));
}

Fault WindowsState::createCopy(std::unique_ptr<HiddenCopy> *copy)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    if (!GetFileInformationByHandle(handle(), &info))
        return faultOf(GetLastError());
    const std::wstring target = targetOf(*this, info);
    std::wstring copyName, backupName;
    DWORD error = 0;
    Handle made = createHidden(target, &copyName, &backupName, &error);
    if (!made.isOpen())
        return error == ERROR_ACCESS_DENIED || error == ERROR_FILE_EXISTS || isNoRoom(error)
                   ? Fault::of(Fault::Fact::NoNewFile)
                   : faultOf(error);
    *copy = std::make_unique<WindowsHiddenCopy>(*this, target, copyName, backupName,
                                                std::move(made), info.dwFileAttributes);
    return {};
}
