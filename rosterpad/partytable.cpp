/*
 * Lets callers read and write a member's numeric fields by PartyField instead of by name. number()
 * and setNumber() hold matching switches, and showsAsSame() compares through number(), so a new
 * enumerator needs a case in both.
 */
#include "partytable.h"

#include "fieldkinds.h"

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
    return 0;
}

bool PartyRecord::showsAsSame(const PartyRecord &other) const
{
    // Counts on the enumerators running without gaps from Flag to Skills; one added after Skills
    // would not be compared.
    for (int field = int(PartyField::Flag); field <= int(PartyField::Skills); ++field) {
        if (number(PartyField(field)) != other.number(PartyField(field)))
            return false;
    }
    using FieldKinds::shownText;
    // Names whose bytes differ still count as alike when they show the same text.
    return shownText(FName) == shownText(other.FName) &&
           shownText(LName) == shownText(other.LName) && Gap1 == other.Gap1 && Gap2 == other.Gap2 &&
           Gap3 == other.Gap3 && Gap4 == other.Gap4;
}

void PartyRecord::setNumber(PartyField field, qint64 value)
{
    // Each value is clamped to its own type before the cast, which would otherwise wrap: 300 is
    // stored as 255 in a byte field but stays 300 in ShipR or SwordR, and -1 becomes 0 in a byte
    // field.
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

void PartyRecord::padNamesWithNul()
{
    SpacesToNul(FName);
    SpacesToNul(LName);
}
