#pragma once

#include "fieldkinds.h"
#include "recordlayout.h"
#include "recordtable.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>
#include <bit>

// The numeric fields of a member, in the order the window fills its boxes.
enum class PartyField {
    Flag,
    Anchor,
    BookNPen,
    Symbol,
    Hand,
    Sword,
    Heart,
    ShipL,
    SwordL,
    ShipR,
    SwordR,
    Skills
};

// One member of the party: 50 bytes, each field in its kind, gaps carried exactly.
struct PartyRecord
{
    static constexpr qsizetype Size = 50;
    static constexpr qsizetype NameWidth = 13;
    // The members below stand as the bytes do; only the two 16-bit numbers need the file's
    // little-endian order.
    static constexpr bool LaidOutAsInFile = std::endian::native == std::endian::little;
    using Name = FixedText<NameWidth>;

    static PartyRecord fromBytes(QByteArrayView bytes)
    {
        return RecordLayout::fromBytes<PartyRecord>(bytes);
    }
    QByteArray toBytes() const { return RecordLayout::toBytes(*this); }
    void padNamesWithNul();

    qint64 number(PartyField field) const;
    // Whether the window would show both records alike: names as their shown text, numbers
    // as numbers, and gap bytes, which no window shows but the table writes, exactly.
    bool showsAsSame(const PartyRecord &other) const;
    // The rules clamp first, so `value` always fits the field's kind.
    void setNumber(PartyField field, qint64 value);

    Name FName{};
    Name LName{};
    std::array<char, 2> Gap1{};
    quint8 Flag = 0;
    quint8 Anchor = 0;
    quint8 BookNPen = 0;
    quint8 Symbol = 0;
    quint8 Hand = 0;
    quint8 Sword = 0;
    quint8 Heart = 0;
    std::array<char, 1> Gap2{};
    quint8 ShipL = 0;
    quint8 SwordL = 0;
    qint16 ShipR = 0;
    qint16 SwordR = 0;
    std::array<char, 6> Gap3{};
    quint8 Skills = 0;
    std::array<char, 1> Gap4{};

    // Every field's offset within the record, in the file's order: fromBytes() and toBytes()
    // both walk this one list.
    static constexpr auto layout()
    {
        using RecordLayout::field;
        return std::tuple{field(0, &PartyRecord::FName),   field(13, &PartyRecord::LName),
                          field(26, &PartyRecord::Gap1),   field(28, &PartyRecord::Flag),
                          field(29, &PartyRecord::Anchor), field(30, &PartyRecord::BookNPen),
                          field(31, &PartyRecord::Symbol), field(32, &PartyRecord::Hand),
                          field(33, &PartyRecord::Sword),  field(34, &PartyRecord::Heart),
                          field(35, &PartyRecord::Gap2),   field(36, &PartyRecord::ShipL),
                          field(37, &PartyRecord::SwordL), field(38, &PartyRecord::ShipR),
                          field(40, &PartyRecord::SwordR), field(42, &PartyRecord::Gap3),
                          field(48, &PartyRecord::Skills), field(49, &PartyRecord::Gap4)};
    }
    // What the window calls each field of layout(), in its order; gaps have no title.
    static constexpr std::array<const char *, 18> FieldTitles = {
        QT_TRANSLATE_NOOP("PartyDocument", "First Name"),
        QT_TRANSLATE_NOOP("PartyDocument", "Last Name"),
        nullptr,
        QT_TRANSLATE_NOOP("PartyDocument", "Flag"),
        QT_TRANSLATE_NOOP("PartyDocument", "Anchor"),
        QT_TRANSLATE_NOOP("PartyDocument", "Book and quill"),
        QT_TRANSLATE_NOOP("PartyDocument", "Symbol"),
        QT_TRANSLATE_NOOP("PartyDocument", "Hand"),
        QT_TRANSLATE_NOOP("PartyDocument", "Sword"),
        QT_TRANSLATE_NOOP("PartyDocument", "Heart"),
        nullptr,
        QT_TRANSLATE_NOOP("PartyDocument", "Ship, left"),
        QT_TRANSLATE_NOOP("PartyDocument", "Sword, left"),
        QT_TRANSLATE_NOOP("PartyDocument", "Ship, right"),
        QT_TRANSLATE_NOOP("PartyDocument", "Sword, right"),
        nullptr,
        QT_TRANSLATE_NOOP("PartyDocument", "Skills"),
        nullptr};
};
static_assert(std::tuple_size_v<decltype(PartyRecord::layout())> ==
              PartyRecord::FieldTitles.size());

// The 120 members, numbered from 1, as they stand back to back in the save state.
using PartyTable = RecordTable<PartyRecord, 120, 12815>;
