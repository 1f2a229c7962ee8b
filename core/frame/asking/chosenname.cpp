#include "chosenname.h"

#include "statepath.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

#ifndef _WIN32
#include <dirent.h>
#endif

namespace ChosenName {
namespace {

// The names in a folder as the system spells them. Qt's own listing leaves out a name that
// does not survive text, which is the very name to look for here.
QList<QByteArray> namesIn(const QString &folder)
{
    QList<QByteArray> names;
#ifndef _WIN32
    DIR *dir = ::opendir(StatePath::fromText(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir))
        names.append(QByteArray(entry->d_name));
    ::closedir(dir);
#else
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot))
        names.append(StatePath::fromText(name));
#endif
    return names;
}

} // namespace

bool namesOneFile(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return true;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    QString folder = absolute.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString &part : absolute.split(u'/', Qt::SkipEmptyParts)) {
        if (part.contains(QChar::ReplacementCharacter)) {
            const QByteArray spelt = StatePath::fromText(part);
            qsizetype readingSo = 0;
            bool speltSo = false;
            for (const QByteArray &name : namesIn(folder)) {
                if (StatePath::toText(name) == part) {
                    ++readingSo;
                    speltSo = speltSo || name == spelt;
                }
            }
            if (readingSo == 0)
                return true;
            if (readingSo != 1 || !speltSo)
                return false;
        }
        folder = QDir(folder).filePath(part);
    }
    return true;
}

} // namespace ChosenName
