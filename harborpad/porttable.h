#pragma once

#include "fieldkinds.h"
#include "recordlayout.h"
#include "recordtable.h"

// One port: its name, whether the player has found it, and bytes carried unchanged.
struct PortRecord
{
    static constexpr qsizetype Size = 22;
    static constexpr qsizetype NameWidth = 13;
    // The only value that counts as found; the program writes only this or 0.
    static constexpr quint8 FoundMark = 22;
    // Every member is bytes, standing in the file's order.
    static constexpr bool LaidOutAsInFile = true;

    static PortRecord fromBytes(QByteArrayView bytes)
    {
        return RecordLayout::fromBytes<PortRecord>(bytes);
    }
    QByteArray toBytes() const { return RecordLayout::toBytes(*this); }
    void padNamesWithNul() { SpacesToNul(Name); }
    // Whether the window would show both ports alike: the name as its shown text, so that
    // the misc program's space padding of port 1's name is no change, the mark as a number,
    // and the gap bytes exactly.
    bool showsAsSame(const PortRecord &other) const
    {
        return FieldKinds::shownText(Name) == FieldKinds::shownText(other.Name) &&
               Found == other.Found && Gap1 == other.Gap1 && Gap2 == other.Gap2;
    }

    FixedText<NameWidth> Name{};
    std::array<char, 4> Gap1{};
    quint8 Found = 0;
    std::array<char, 4> Gap2{};

    // Every field's offset within the record, in the file's order: fromBytes() and toBytes()
    // both walk this one list.
    static constexpr auto layout()
    {
        using RecordLayout::field;
        return std::tuple{field(0, &PortRecord::Name), field(13, &PortRecord::Gap1),
                          field(17, &PortRecord::Found), field(18, &PortRecord::Gap2)};
    }
    // What the window calls each field of layout(), in its order; gaps have no title.
    static constexpr std::array<const char *, 4> FieldTitles = {
        QT_TRANSLATE_NOOP("PortDocument", "Name"), nullptr,
        QT_TRANSLATE_NOOP("PortDocument", "Found"), nullptr};
};
static_assert(std::tuple_size_v<decltype(PortRecord::layout())> == PortRecord::FieldTitles.size());

// The 130 ports, numbered from 1. The first port's name is the misc program's port name.
using PortTable = RecordTable<PortRecord, 130, 32627>;
