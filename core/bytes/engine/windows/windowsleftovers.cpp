#include "windowsleftovers.h"
#include "windowsfile.h"
#include "windowspath.h"

#include <QString>

using namespace Qt::StringLiterals;

namespace WindowsLeftovers {

void removeBeside(const std::wstring &state)
{
    const QString path = QString::fromStdWString(state);
    const qsizetype slash = path.lastIndexOf(u'\\');
    const QString folder = path.left(slash + 1), stateName = path.mid(slash + 1);
    WIN32_FIND_DATAW found = {};
    const HANDLE search = FindFirstFileW((folder + u".*"_s).toStdWString().c_str(), &found);
    if (search == INVALID_HANDLE_VALUE)
        return;
    do {
        const QString name = QString::fromWCharArray(found.cFileName);
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) ||
            !(WindowsPath::isHiddenCopyName(name, stateName, u".tmp"_s) ||
              WindowsPath::isHiddenCopyName(name, stateName, u".old"_s)))
            continue;
        // No sharing: the open fails where any handle is open on the file, and the close
        // removes it where none is.
        const WindowsFile::Handle copy(
            CreateFileW((folder + name).toStdWString().c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                        FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
    } while (FindNextFileW(search, &found));
    FindClose(search);
}

} // namespace WindowsLeftovers
