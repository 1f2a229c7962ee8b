/*
 * Gives the number of bytes a field takes in the file from its kind, and holds the table of fields
 * with their boxes, captions, offsets, kinds and limits.
 */
#include "miscfields.h"

qsizetype MiscField::width() const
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
    // A kind outside the four enumerators ends here. The switch has no default, so a compiler can
    // warn when a new kind lacks a case.
    return 0;
}

namespace MiscFields {

// The table is static, so the returned reference stays valid after the call.
const std::array<MiscField, 13> &all()
{
    using Kind = MiscField::Kind;
    // The name is the first port's; the port program writes the same bytes with NUL padding.
    static const std::array<MiscField, 13> fields = {{
        {"txtWind", "Wind:", 11308, Kind::Byte, 255},
        {"txtCargo", "Cargo:", 12723, Kind::Int16, 9999},
        {"txtFlag", "P Flag.:", 12725, Kind::Int16, 9999},
        {"txtChest", "T Chest:", 12727, Kind::Int16, 9999},
        {"txtPortugal", "Portugal:", 12729, Kind::Byte, 200},
        {"txtSpain", "Spain:", 12730, Kind::Byte, 200},
        {"txtTurkey", "Turkey:", 12731, Kind::Byte, 200},
        {"txtEngland", "England:", 12732, Kind::Byte, 200},
        {"txtItaly", "Italy:", 12733, Kind::Byte, 200},
        {"txtHolland", "Holland:", 12734, Kind::Byte, 200},
        {"txtGold", "Gold:", 12807, Kind::Int32, 999999999},
        {"txtDays", "Days at Sea:", 19825, Kind::Byte, 255},
        {"txtPort", "Port Nm:", 32627, Kind::Name, NameWidth},
    }};
    return fields;
}

} // namespace MiscFields
