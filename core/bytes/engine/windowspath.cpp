/*
 * Tells the forms of a Windows path apart by its first few characters, and builds the extended and
 * VirtualStore paths by cutting and joining strings.
 */
#include "windowspath.h"
#include "leftovercopies.h"

using namespace Qt::StringLiterals;

namespace WindowsPath {
namespace {

bool hasDrive(const QString &path)
{
    // The slash after the colon is required, because "C:name" depends on the drive's current
    // folder and so is not full.
    return path.size() >= 3 && path.at(0).isLetter() && path.at(0).unicode() < 0x80 &&
           path.at(1) == u':' && (path.at(2) == u'\\' || path.at(2) == u'/');
}

QString backslashed(QString path)
{
    return path.replace(u'/', u'\\');
}

} // namespace

bool isFull(const QString &path)
{
    const QString backslashedPath = backslashed(path);
    return hasDrive(backslashedPath) ||
           (backslashedPath.startsWith(u"\\\\"_s) && backslashedPath.size() > 2 &&
            backslashedPath.at(2) != u'\\' && backslashedPath.at(2) != u'?' &&
            backslashedPath.at(2) != u'.');
}

QString extended(const QString &full)
{
    // Tested before the UNC case, which would otherwise turn `\\?\C:\a` into `\\?\UNC\?\C:\a`.
    if (full.startsWith(u"\\\\?\\"_s) || full.startsWith(u"\\\\.\\"_s))
        return full;
    if (hasDrive(full))
        return u"\\\\?\\"_s + backslashed(full);
    if (full.startsWith(u"\\\\"_s) && full.size() > 2 && full.at(2) != u'\\')
        return u"\\\\?\\UNC\\"_s + backslashed(full.mid(2));
    return full;
}

QString hiddenCopyName(const QString &stateName, int slot, const QString &ending)
{
    return QString::fromUtf8(
        LeftoverCopies::copyName(LeftoverCopies::windowsName(stateName), slot, ending.toUtf8()));
}

QString virtualStoreOf(const QString &full, const QStringList &protectedFolders,
                       const QString &localAppData)
{
    if (!hasDrive(full) || localAppData.isEmpty())
        return {};
    const QString path = backslashed(full);
    for (QString folder : protectedFolders) {
        folder = backslashed(folder);
        while (folder.endsWith(u'\\'))
            folder.chop(1);
        if (folder.isEmpty() || !hasDrive(folder + u'\\'))
            continue;
        // A backslash must follow the folder's name, so that `C:\Program Files` does not match
        // `C:\Program Files (x86)\a`.
        if (path.size() > folder.size() + 1 && path.at(folder.size()) == u'\\' &&
            path.startsWith(folder, Qt::CaseInsensitive)) {
            QString store = backslashed(localAppData);
            while (store.endsWith(u'\\'))
                store.chop(1);
            // Dropping three characters removes the drive and its root: `C:\Program Files\Game\a`
            // becomes `Program Files\Game\a` below VirtualStore.
            return store + u"\\VirtualStore\\"_s + path.mid(3);
        }
    }
    return {};
}

} // namespace WindowsPath
