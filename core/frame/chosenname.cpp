/*
 * Tells whether a path holding U+FFFD, which stands in for text that could not be decoded, leaves
 * no doubt about its entry, by walking down from the top and comparing each such part with its
 * folder's listing.
 */
#include "chosenname.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace ChosenName {

bool namesOneFile(const QString &path)
{
    if (!path.contains(QChar::ReplacementCharacter))
        return true;
    const QString absolute = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    const QStringList parts = absolute.split(u'/', Qt::SkipEmptyParts);
    QString folder = absolute.startsWith(u'/') ? QStringLiteral("/") : QString();
    for (const QString &part : parts) {
        const QString here = QDir(folder).filePath(part);
        if (part.contains(QChar::ReplacementCharacter)) {
            const QStringList names = QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                             QDir::System | QDir::NoDotAndDotDot);
            const auto readingSo = std::count(names.cbegin(), names.cend(), part);
            // exists() follows links, so a link whose target is gone needs isSymLink().
            const bool spelt = QFileInfo::exists(here) || QFileInfo(here).isSymLink();
            if (readingSo == 0 && !spelt)
                return true;
            // Two entries that read alike give a count of 2, and the path could mean either.
            if (readingSo != 1 || !spelt)
                return false;
        }
        folder = here;
    }
    return true;
}

} // namespace ChosenName
