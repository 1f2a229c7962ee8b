#pragma once

#include <QtGlobal>

#include <algorithm>
#include <array>

namespace MiscFields {
constexpr qsizetype NameWidth = 13;
}

// The thirteen single values the misc program edits, in the order they are read and written.
struct MiscField
{
    enum class Kind { Byte, Int16, Int32, Name };

    const char *box; // the object name of the box that holds the value
    const char *label;
    const char *spoken; // the value as a list of values names it: not "Portugal" but its fame
    qint64 offset;
    Kind kind;
    qint64 max; // the box's maximum; for the name, its width

    constexpr qsizetype width() const
    {
        switch (kind) {
        case Kind::Byte:
            return 1;
        case Kind::Int16:
            return 2;
        case Kind::Int32:
            return 4;
        case Kind::Name:
            return MiscFields::NameWidth;
        }
        return 0;
    }
};

namespace MiscFields {

// Known at compile time, so that a table that must follow the fields in order can check
// that it does. The name is the first port's; the port program writes the same bytes with
// NUL padding.
inline constexpr std::array<MiscField, 13> Fields = {{
    {"txtWind", "Wind:", QT_TRANSLATE_NOOP("MiscDocument", "Wind"), 11308, MiscField::Kind::Byte,
     255},
    {"txtCargo", "Cargo:", QT_TRANSLATE_NOOP("MiscDocument", "Cargo"), 12723,
     MiscField::Kind::Int16, 9999},
    {"txtFlag", "P Flag.:", QT_TRANSLATE_NOOP("MiscDocument", "P Flag."), 12725,
     MiscField::Kind::Int16, 9999},
    {"txtChest", "T Chest:", QT_TRANSLATE_NOOP("MiscDocument", "T Chest"), 12727,
     MiscField::Kind::Int16, 9999},
    {"txtPortugal", "Portugal:", QT_TRANSLATE_NOOP("MiscDocument", "Portugal's fame"), 12729,
     MiscField::Kind::Byte, 200},
    {"txtSpain", "Spain:", QT_TRANSLATE_NOOP("MiscDocument", "Spain's fame"), 12730,
     MiscField::Kind::Byte, 200},
    {"txtTurkey", "Turkey:", QT_TRANSLATE_NOOP("MiscDocument", "Turkey's fame"), 12731,
     MiscField::Kind::Byte, 200},
    {"txtEngland", "England:", QT_TRANSLATE_NOOP("MiscDocument", "England's fame"), 12732,
     MiscField::Kind::Byte, 200},
    {"txtItaly", "Italy:", QT_TRANSLATE_NOOP("MiscDocument", "Italy's fame"), 12733,
     MiscField::Kind::Byte, 200},
    {"txtHolland", "Holland:", QT_TRANSLATE_NOOP("MiscDocument", "Holland's fame"), 12734,
     MiscField::Kind::Byte, 200},
    {"txtGold", "Gold:", QT_TRANSLATE_NOOP("MiscDocument", "Gold"), 12807, MiscField::Kind::Int32,
     999999999},
    {"txtDays", "Days at Sea:", QT_TRANSLATE_NOOP("MiscDocument", "Days at Sea"), 19825,
     MiscField::Kind::Byte, 255},
    {"txtPort", "Port Nm:", QT_TRANSLATE_NOOP("MiscDocument", "the first port's name"), 32627,
     MiscField::Kind::Name, NameWidth},
}};

constexpr const std::array<MiscField, 13> &all()
{
    return Fields;
}

// Where the furthest field ends.
constexpr qint64 end()
{
    qint64 furthest = 0;
    for (const MiscField &field : Fields)
        furthest = std::max(furthest, field.offset + field.width());
    return furthest;
}
static_assert(end() == 32640);

} // namespace MiscFields
