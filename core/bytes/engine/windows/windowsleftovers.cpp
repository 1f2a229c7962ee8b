#include "windowsleftovers.h"
#include "leftovercopies.h"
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
    // Each of the state's own hidden names, and no listing of the folder, whose cost would grow
    // with every screenshot beside the state.
    for (int slot = 0; slot < LeftoverCopies::Slots; ++slot) {
        for (const QString &ending : {u".tmp"_s, u".old"_s}) {
            const QString name = WindowsPath::hiddenCopyName(stateName, slot, ending);
            // No sharing: the open fails where any handle is open on the file, and the close
            // removes it where none is. A folder does not open without backup semantics.
            const WindowsFile::Handle copy(CreateFileW(
                (folder + name).toStdWString().c_str(), DELETE, 0, nullptr, OPEN_EXISTING,
                FILE_FLAG_DELETE_ON_CLOSE | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
        }
    }
}

} // namespace WindowsLeftovers
