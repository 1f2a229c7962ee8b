/*
 * Reads and writes integers and padded names at byte offsets in a buffer, whatever the host's byte
 * order. The caller must keep each offset and the value's full width inside the buffer, since
 * nothing here grows it.
 */
#include "fieldkinds.h"

#include <QtEndian>

namespace FieldKinds {

quint8 readByte(QByteArrayView bytes, qsizetype offset)
{
    // char may be signed, so the cast makes byte 0xFF read as 255 and not -1.
    return static_cast<quint8>(bytes.at(offset));
}

qint16 readInt16(QByteArrayView bytes, qsizetype offset)
{
    Q_ASSERT(offset + 2 <= bytes.size());
    return qFromLittleEndian<qint16>(bytes.data() + offset);
}

qint32 readInt32(QByteArrayView bytes, qsizetype offset)
{
    Q_ASSERT(offset + 4 <= bytes.size());
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

void writeByte(QByteArray &bytes, qsizetype offset, quint8 value)
{
    bytes[offset] = static_cast<char>(value);
}

void writeInt16(QByteArray &bytes, qsizetype offset, qint16 value)
{
    Q_ASSERT(offset + 2 <= bytes.size());
    qToLittleEndian(value, bytes.data() + offset);
}

void writeInt32(QByteArray &bytes, qsizetype offset, qint32 value)
{
    Q_ASSERT(offset + 4 <= bytes.size());
    qToLittleEndian(value, bytes.data() + offset);
}

QString shownText(QByteArrayView field)
{
    // A field without a NUL is all name, up to its full width; one of spaces alone gives an empty
    // text.
    qsizetype end = field.indexOf('\0');
    if (end < 0)
        end = field.size();
    while (end > 0 && field.at(end - 1) == ' ')
        --end;
    return QString::fromLatin1(field.first(end));
}

QByteArray fixedTextFrom(const QString &text, qsizetype width)
{
    // Cutting first keeps the padding count from going negative, as Latin-1 has one byte per
    // character.
    QByteArray field = text.left(width).toLatin1();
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
    // Only spaces change and the length stays: in "Al", two spaces, NUL, space, "x", nameEnd falls
    // from 4 to 2, bytes 2, 3 and 5 become NUL, and "x" stays.
    for (qsizetype i = nameEnd; i < result.size(); ++i) {
        if (result.at(i) == ' ')
            result[i] = '\0';
    }
    return result;
}
