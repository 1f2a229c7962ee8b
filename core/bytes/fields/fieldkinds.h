#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QtEndian>
#include <QtGlobal>

#include <algorithm>
#include <array>

// The encodings of save-state fields: little-endian integers and fixed-width names.
// Offsets count from 0 within the buffer they are given.
namespace FieldKinds {

// Inline, because a table load decodes every field of every record through them.
inline quint8 readByte(QByteArrayView bytes, qsizetype offset)
{
    Q_ASSERT(offset < bytes.size());
    return static_cast<quint8>(bytes.data()[offset]);
}

inline qint16 readInt16(QByteArrayView bytes, qsizetype offset)
{
    Q_ASSERT(offset + 2 <= bytes.size());
    return qFromLittleEndian<qint16>(bytes.data() + offset);
}

inline qint32 readInt32(QByteArrayView bytes, qsizetype offset)
{
    Q_ASSERT(offset + 4 <= bytes.size());
    return qFromLittleEndian<qint32>(bytes.data() + offset);
}

inline void writeByte(QByteArray &bytes, qsizetype offset, quint8 value)
{
    bytes[offset] = static_cast<char>(value);
}

inline void writeInt16(QByteArray &bytes, qsizetype offset, qint16 value)
{
    Q_ASSERT(offset + 2 <= bytes.size());
    qToLittleEndian(value, bytes.data() + offset);
}

inline void writeInt32(QByteArray &bytes, qsizetype offset, qint32 value)
{
    Q_ASSERT(offset + 4 <= bytes.size());
    qToLittleEndian(value, bytes.data() + offset);
}

// Names are Latin-1, so every byte 0x01..0xFF maps to one character and back unchanged.
// The shown name ends before the first NUL. Trailing spaces are padding and are not shown:
// storing the name pads it with the same spaces again, and a box full of padding would
// leave no room to type.
QString shownText(QByteArrayView field);

// The first `width` characters of the text, padded with spaces to exactly `width` bytes.
// Characters outside Latin-1 never reach here: the name boxes turn them into their nearest
// letters there (NameLetters) or refuse them.
QByteArray fixedTextFrom(const QString &text, qsizetype width);

bool isLatin1(QStringView text);

} // namespace FieldKinds

// Turns the padding of a name into NUL: every space after its last other character, also
// any space past its first NUL. Spaces before that stay: turning the space between two words
// into NUL would cut "Las Palmas" short on its next load and lose "Palmas" on the save after.
QByteArray SpacesToNul(QByteArrayView field);

// A FixedText(n) field held in a record.
template <std::size_t N> using FixedText = std::array<char, N>;

namespace FieldKinds {

template <std::size_t N>
void readBytes(QByteArrayView bytes, qsizetype offset, std::array<char, N> &into)
{
    Q_ASSERT(offset + qsizetype(N) <= bytes.size());
    std::copy_n(bytes.data() + offset, N, into.begin());
}

template <std::size_t N>
void writeBytes(QByteArray &bytes, qsizetype offset, const std::array<char, N> &from)
{
    Q_ASSERT(offset + qsizetype(N) <= bytes.size());
    std::copy(from.begin(), from.end(), bytes.begin() + offset);
}

template <std::size_t N> QString shownText(const FixedText<N> &field)
{
    return shownText(QByteArrayView(field.data(), qsizetype(N)));
}

template <std::size_t N> void setFixedText(FixedText<N> &field, const QString &text)
{
    const QByteArray bytes = fixedTextFrom(text, qsizetype(N));
    std::copy(bytes.begin(), bytes.end(), field.begin());
}

} // namespace FieldKinds

template <std::size_t N> void SpacesToNul(FixedText<N> &field)
{
    const QByteArray bytes = SpacesToNul(QByteArrayView(field.data(), qsizetype(N)));
    std::copy(bytes.begin(), bytes.end(), field.begin());
}
