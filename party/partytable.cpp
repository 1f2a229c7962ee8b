#include "partytable.h"

#include "fieldkinds.h"

#include <algorithm>

using namespace FieldKinds;

namespace {

template<std::size_t N>
void copyOut(QByteArrayView bytes, qsizetype offset, std::array<char, N> &into)
{
    std::copy_n(bytes.data() + offset, N, into.begin());
}

template<std::size_t N>
void copyIn(QByteArray &bytes, qsizetype offset, const std::array<char, N> &from)
{
    std::copy(from.begin(), from.end(), bytes.begin() + offset);
}

} // namespace

PartyRecord PartyRecord::fromBytes(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= Size);
    PartyRecord r;
    copyOut(bytes, 0, r.FName);
    copyOut(bytes, 13, r.LName);
    copyOut(bytes, 26, r.Gap1);
    r.Flag = readByte(bytes, 28);
    r.Anchor = readByte(bytes, 29);
    r.BookNPen = readByte(bytes, 30);
    r.Symbol = readByte(bytes, 31);
    r.Hand = readByte(bytes, 32);
    r.Sword = readByte(bytes, 33);
    r.Heart = readByte(bytes, 34);
    copyOut(bytes, 35, r.Gap2);
    r.ShipL = readByte(bytes, 36);
    r.SwordL = readByte(bytes, 37);
    r.ShipR = readInt16(bytes, 38);
    r.SwordR = readInt16(bytes, 40);
    copyOut(bytes, 42, r.Gap3);
    r.Skills = readByte(bytes, 48);
    copyOut(bytes, 49, r.Gap4);
    return r;
}

QByteArray PartyRecord::toBytes() const
{
    QByteArray bytes(Size, '\0');
    copyIn(bytes, 0, FName);
    copyIn(bytes, 13, LName);
    copyIn(bytes, 26, Gap1);
    writeByte(bytes, 28, Flag);
    writeByte(bytes, 29, Anchor);
    writeByte(bytes, 30, BookNPen);
    writeByte(bytes, 31, Symbol);
    writeByte(bytes, 32, Hand);
    writeByte(bytes, 33, Sword);
    writeByte(bytes, 34, Heart);
    copyIn(bytes, 35, Gap2);
    writeByte(bytes, 36, ShipL);
    writeByte(bytes, 37, SwordL);
    writeInt16(bytes, 38, ShipR);
    writeInt16(bytes, 40, SwordR);
    copyIn(bytes, 42, Gap3);
    writeByte(bytes, 48, Skills);
    copyIn(bytes, 49, Gap4);
    return bytes;
}

qint64 PartyRecord::number(PartyField field) const
{
    switch (field) {
    case PartyField::Flag: return Flag;
    case PartyField::Anchor: return Anchor;
    case PartyField::BookNPen: return BookNPen;
    case PartyField::Symbol: return Symbol;
    case PartyField::Hand: return Hand;
    case PartyField::Sword: return Sword;
    case PartyField::Heart: return Heart;
    case PartyField::ShipL: return ShipL;
    case PartyField::SwordL: return SwordL;
    case PartyField::ShipR: return ShipR;
    case PartyField::SwordR: return SwordR;
    case PartyField::Skills: return Skills;
    }
    return 0;
}

void PartyRecord::setNumber(PartyField field, qint64 value)
{
    const auto byte = static_cast<quint8>(std::clamp<qint64>(value, 0, 255));
    const auto int16 = static_cast<qint16>(std::clamp<qint64>(value, -32768, 32767));
    switch (field) {
    case PartyField::Flag: Flag = byte; break;
    case PartyField::Anchor: Anchor = byte; break;
    case PartyField::BookNPen: BookNPen = byte; break;
    case PartyField::Symbol: Symbol = byte; break;
    case PartyField::Hand: Hand = byte; break;
    case PartyField::Sword: Sword = byte; break;
    case PartyField::Heart: Heart = byte; break;
    case PartyField::ShipL: ShipL = byte; break;
    case PartyField::SwordL: SwordL = byte; break;
    case PartyField::ShipR: ShipR = int16; break;
    case PartyField::SwordR: SwordR = int16; break;
    case PartyField::Skills: Skills = byte; break;
    }
}

PartyTable PartyTable::fromBytes(QByteArrayView bytes)
{
    Q_ASSERT(bytes.size() >= Size);
    PartyTable table;
    for (int k = 0; k < Count; ++k)
        table.m_records[k] = PartyRecord::fromBytes(bytes.sliced(k * PartyRecord::Size));
    return table;
}

QByteArray PartyTable::toBytes() const
{
    QByteArray bytes;
    bytes.reserve(Size);
    for (const PartyRecord &r : m_records)
        bytes.append(r.toBytes());
    return bytes;
}

QByteArray PartyTable::bytesForSave() const
{
    PartyTable converted = *this;
    for (PartyRecord &r : converted.m_records) {
        for (PartyRecord::Name *name : {&r.FName, &r.LName}) {
            const QByteArray stored = SpacesToNul(QByteArrayView(name->data(), name->size()));
            std::copy(stored.begin(), stored.end(), name->begin());
        }
    }
    return converted.toBytes();
}
