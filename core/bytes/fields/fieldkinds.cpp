/*
 * Converts between fixed-width Latin-1 name fields and text, taking a name to end at its first
 * NUL, less the spaces just before it.
 */
#include "fieldkinds.h"

namespace FieldKinds {

QString shownText(QByteArrayView field)
{
    qsizetype end = field.indexOf('\0');
    if (end < 0)
        end = field.size();
    while (end > 0 && field.at(end - 1) == ' ')
        --end;
    return QString::fromLatin1(field.first(end));
}

QByteArray fixedTextFrom(const QString &text, qsizetype width)
{
    QByteArray field = text.left(width).toLatin1();
    // The cut to `width` comes first, so the padding count is never negative.
    field.append(width - field.size(), ' ');
    return field;
}

bool isLatin1(QStringView text)
{
    for (QChar c : text) {
        if (c.unicode() > 0xFF)
            return false;
    }
    return true;
}

} // namespace FieldKinds

QByteArray SpacesToNul(QByteArrayView field)
{
    QByteArray result = field.toByteArray();
    qsizetype nameEnd = result.indexOf('\0');
    if (nameEnd < 0)
        nameEnd = result.size();
    while (nameEnd > 0 && result.at(nameEnd - 1) == ' ')
        --nameEnd;
    // For "AB", a space, a NUL and "C", `nameEnd` is 2: the space becomes NUL and the C stays.
    for (qsizetype i = nameEnd; i < result.size(); ++i) {
        if (result.at(i) == ' ')
            result[i] = '\0';
    }
    return result;
}
