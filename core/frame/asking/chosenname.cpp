/*
 * Walks the absolute path from its root down and, for each part that holds U+FFFD, compares the
 * names in its folder both as text and as bytes. The first part that fails ends the walk.
 */
#include "chosenname.h"

#include "framesystem.h"
#include "statepath.h"

#include <QDir>
#include <QFileInfo>
#include <QList>

namespace ChosenName {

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
            // Counts the names that read alike and notes whether one has the very bytes of the
            // text. Two names that differ only in a bad byte give a count of 2 and are refused,
            // even if a third is spelt exactly so.
            for (const QByteArray &name : FrameSystem::namesIn(folder)) {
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
