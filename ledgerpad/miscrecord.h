#pragma once

#include "fieldkinds.h"
#include "miscfields.h"
#include "recordlayout.h"
#include "singlerecord.h"

#include <QtGlobal>

#include <tuple>

// The thirteen single values as one record whose fields stand at their own offsets of the
// file, in the order of MiscFields.
struct MiscRecord
{
    quint8 Wind = 0;
    qint16 Cargo = 0;
    qint16 PFlag = 0;
    qint16 Chest = 0;
    quint8 FamePortugal = 0;
    quint8 FameSpain = 0;
    quint8 FameTurkey = 0;
    quint8 FameEngland = 0;
    quint8 FameItaly = 0;
    quint8 FameHolland = 0;
    qint32 Gold = 0;
    quint8 DaysAtSea = 0;
    FixedText<MiscFields::NameWidth> PortName{};

    static constexpr auto layout()
    {
        using RecordLayout::field;
        return std::tuple{
            field(11308, &MiscRecord::Wind),         field(12723, &MiscRecord::Cargo),
            field(12725, &MiscRecord::PFlag),        field(12727, &MiscRecord::Chest),
            field(12729, &MiscRecord::FamePortugal), field(12730, &MiscRecord::FameSpain),
            field(12731, &MiscRecord::FameTurkey),   field(12732, &MiscRecord::FameEngland),
            field(12733, &MiscRecord::FameItaly),    field(12734, &MiscRecord::FameHolland),
            field(12807, &MiscRecord::Gold),         field(19825, &MiscRecord::DaysAtSea),
            field(32627, &MiscRecord::PortName)};
    }

    // Whether the window would show both alike: numbers as numbers, the name as its shown
    // text, so that the port program's NUL padding of the name is no change.
    bool showsAsSame(const MiscRecord &other) const
    {
        return std::tie(Wind, Cargo, PFlag, Chest, FamePortugal, FameSpain, FameTurkey, FameEngland,
                        FameItaly, FameHolland, Gold, DaysAtSea) ==
                   std::tie(other.Wind, other.Cargo, other.PFlag, other.Chest, other.FamePortugal,
                            other.FameSpain, other.FameTurkey, other.FameEngland, other.FameItaly,
                            other.FameHolland, other.Gold, other.DaysAtSea) &&
               FieldKinds::shownText(PortName) == FieldKinds::shownText(other.PortName);
    }
};

// The window's list of fields and the record's layout name the same fields in one order.
constexpr bool layoutFollowsTheFields()
{
    bool same = RecordLayout::fieldCount<MiscRecord>() == int(MiscFields::all().size());
    std::size_t i = 0;
    std::apply(
        [&](const auto &...fields) {
            ((same = same && i < MiscFields::all().size() &&
                     fields.offset == MiscFields::all()[i].offset &&
                     fields.Width == MiscFields::all()[i].width(),
              ++i),
             ...);
        },
        MiscRecord::layout());
    return same;
}
static_assert(layoutFollowsTheFields());

using MiscValues = SingleRecord<MiscRecord>;
static_assert(MiscValues::End == MiscFields::end());
