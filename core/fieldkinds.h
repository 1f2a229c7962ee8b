#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtGlobal>

// The encodings of save-state fields: little-endian integers and fixed-width names.
// Offsets count from 0 within the buffer they are given.
namespace FieldKinds {

quint8 readByte(QByteArrayView bytes, qsizetype offset);
qint16 readInt16(QByteArrayView bytes, qsizetype offset);
qint32 readInt32(QByteArrayView bytes, qsizetype offset);

void writeByte(QByteArray &bytes, qsizetype offset, quint8 value);
void writeInt16(QByteArray &bytes, qsizetype offset, qint16 value);
void writeInt32(QByteArray &bytes, qsizetype offset, qint32 value);

// Names are Latin-1, so every byte 0x01..0xFF maps to one character and back unchanged.
// The shown name ends before the first NUL. Trailing spaces are padding and are not shown:
// storing the name pads it with the same spaces again, and a box full of padding would
// leave no room to type.
QString shownText(QByteArrayView field);

// The first `width` characters of the text, padded with spaces to exactly `width` bytes.
// Characters outside Latin-1 never reach here: the name boxes refuse them.
QByteArray fixedTextFrom(const QString &text, qsizetype width);

bool isLatin1(QStringView text);

} // namespace FieldKinds

// Turns the padding of a name into NUL: every space after its last other character, also
// any space past its first NUL. Spaces before that stay: turning the space between two words
// into NUL would cut "Las Palmas" short on its next load and lose "Palmas" on the save after.
QByteArray SpacesToNul(QByteArrayView field);
