/*
 * Converts a party member between its 50 stored bytes and its fields, and reads, sets and compares
 * those fields. fromBytes and toBytes mirror each other and must keep the same offsets, or a
 * record read and written back would change. number and setNumber reach the numeric fields through
 * PartyField, which lets showsAsSame compare them in a loop.
 */
#include "partytable.h"

#include "fieldkinds.h"

using namespace FieldKinds;

// The caller must supply at least 50 bytes, which the assertion checks in debug builds only;
// further bytes are ignored. Each offset is the one before plus that field's width: the names take
// 0 to 25, so Gap1 starts at 26 and Flag at 28.
PartyRecord PartyRecord::fromBytes(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= Size);
    PartyRecord r;
    readBytes(bytes, 0, r.FName);
    readBytes(bytes, 13, r.LName);
    readBytes(bytes, 26, r.Gap1);
    r.Flag = readByte(bytes, 28);
    r.Anchor = readByte(bytes, 29);
    r.BookNPen = readByte(bytes, 30);
    r.Symbol = readByte(bytes, 31);
    r.Hand = readByte(bytes, 32);
    r.Sword = readByte(bytes, 33);
    r.Heart = readByte(bytes, 34);
    readBytes(bytes, 35, r.Gap2);
    r.ShipL = readByte(bytes, 36);
    r.SwordL = readByte(bytes, 37);
    r.ShipR = readInt16(bytes, 38);
    r.SwordR = readInt16(bytes, 40);
    readBytes(bytes, 42, r.Gap3);
    r.Skills = readByte(bytes, 48);
    readBytes(bytes, 49, r.Gap4);
    return r;
}

// The fields and gaps together cover all 50 bytes, so none keeps the initial zero unless its field
// holds it.
QByteArray PartyRecord::toBytes() const
{
    QByteArray bytes(Size, '\0');
    writeBytes(bytes, 0, FName);
    writeBytes(bytes, 13, LName);
    writeBytes(bytes, 26, Gap1);
    writeByte(bytes, 28, Flag);
    writeByte(bytes, 29, Anchor);
    writeByte(bytes, 30, BookNPen);
    writeByte(bytes, 31, Symbol);
    writeByte(bytes, 32, Hand);
    writeByte(bytes, 33, Sword);
    writeByte(bytes, 34, Heart);
    writeBytes(bytes, 35, Gap2);
    writeByte(bytes, 36, ShipL);
    writeByte(bytes, 37, SwordL);
    writeInt16(bytes, 38, ShipR);
    writeInt16(bytes, 40, SwordR);
    writeBytes(bytes, 42, Gap3);
    writeByte(bytes, 48, Skills);
    writeBytes(bytes, 49, Gap4);
    return bytes;
}

qint64 PartyRecord::number(PartyField field) const
{
    switch (field) {
    case PartyField::Flag:
        return Flag;
    case PartyField::Anchor:
        return Anchor;
    case PartyField::BookNPen:
        return BookNPen;
    case PartyField::Symbol:
        return Symbol;
    case PartyField::Hand:
        return Hand;
    case PartyField::Sword:
        return Sword;
    case PartyField::Heart:
        return Heart;
    case PartyField::ShipL:
        return ShipL;
    case PartyField::SwordL:
        return SwordL;
    case PartyField::ShipR:
        return ShipR;
    case PartyField::SwordR:
        return SwordR;
    case PartyField::Skills:
        return Skills;
    }
    // Reached only by a value outside the enumeration.
    return 0;
}

bool PartyRecord::showsAsSame(const PartyRecord &other) const
{
    // Relies on Flag being the first enumerator and Skills the last; a field added outside that
    // span would not be compared.
    for (int field = int(PartyField::Flag); field <= int(PartyField::Skills); ++field) {
        if (number(PartyField(field)) != other.number(PartyField(field)))
            return false;
    }
    // Names are compared as shown, so bytes that shownText treats alike make no difference, while
    // the gaps must match byte for byte.
    return shownText(FName) == shownText(other.FName) &&
           shownText(LName) == shownText(other.LName) && Gap1 == other.Gap1 && Gap2 == other.Gap2 &&
           Gap3 == other.Gap3 && Gap4 == other.Gap4;
}

void PartyRecord::setNumber(PartyField field, qint64 value)
{
    // Both forms are worked out first and each case takes the one of its width. Clamping prevents
    // wrapping: 300 becomes 255 in a byte, where a bare cast would give 44.
    const auto byte = static_cast<quint8>(std::clamp<qint64>(value, 0, 255));
    const auto int16 = static_cast<qint16>(std::clamp<qint64>(value, -32768, 32767));
    switch (field) {
    case PartyField::Flag:
        Flag = byte;
        break;
    case PartyField::Anchor:
        Anchor = byte;
        break;
    case PartyField::BookNPen:
        BookNPen = byte;
        break;
    case PartyField::Symbol:
        Symbol = byte;
        break;
    case PartyField::Hand:
        Hand = byte;
        break;
    case PartyField::Sword:
        Sword = byte;
        break;
    case PartyField::Heart:
        Heart = byte;
        break;
    case PartyField::ShipL:
        ShipL = byte;
        break;
    case PartyField::SwordL:
        SwordL = byte;
        break;
    case PartyField::ShipR:
        ShipR = int16;
        break;
    case PartyField::SwordR:
        SwordR = int16;
        break;
    case PartyField::Skills:
        Skills = byte;
        break;
    }
}

// Changes this record's own names, not a copy.
void PartyRecord::padNamesWithNul()
{
    SpacesToNul(FName);
    SpacesToNul(LName);
}
