#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <array>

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
    using Name = std::array<char, NameWidth>;

    static PartyRecord fromBytes(QByteArrayView bytes);
    QByteArray toBytes() const;

    qint64 number(PartyField field) const;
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
};

// The 120 members, numbered from 1, as they stand back to back in the save state.
class PartyTable
{
public:
    static constexpr int Count = 120;
    static constexpr qint64 Offset = 12815;
    static constexpr qsizetype Size = Count * PartyRecord::Size;

    static PartyTable fromBytes(QByteArrayView bytes);
    QByteArray toBytes() const;
    // The bytes to write: every name with its padding turned into NUL.
    QByteArray bytesForSave() const;

    PartyRecord &record(int member) { return m_records[member - 1]; }
    const PartyRecord &record(int member) const { return m_records[member - 1]; }

private:
    std::array<PartyRecord, Count> m_records{};
};
