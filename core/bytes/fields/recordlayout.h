#pragma once

#include "fieldkinds.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>
#include <array>
#include <tuple>
#include <type_traits>

// Where each member of a record stands in its bytes, told once: reading and writing a record
// both walk the same list, so the two cannot disagree. A record type lists its fields in
// the file's order with `static constexpr auto layout()`, returning a std::tuple of
// RecordLayout::field(offset, &Record::member).
namespace RecordLayout {

template <typename Record, typename Member> struct Field
{
    static constexpr qsizetype Width = sizeof(Member);
    qsizetype offset;
    Member Record::*member;
};

template <typename Record, typename Member>
constexpr Field<Record, Member> field(qsizetype offset, Member Record::*member)
{
    return {offset, member};
}

template <typename T> struct IsBytes : std::false_type
{
};
template <std::size_t N> struct IsBytes<std::array<char, N>> : std::true_type
{
};

// The kinds a record member may have; each takes exactly its own size in the file.
template <typename Member>
constexpr bool IsFieldKind = std::is_same_v<Member, quint8> || std::is_same_v<Member, qint16> ||
                             std::is_same_v<Member, qint32> || IsBytes<Member>::value;

template <typename Member> void read(QByteArrayView bytes, qsizetype offset, Member &into)
{
    using namespace FieldKinds;
    static_assert(IsFieldKind<Member>);
    if constexpr (std::is_same_v<Member, quint8>)
        into = readByte(bytes, offset);
    else if constexpr (std::is_same_v<Member, qint16>)
        into = readInt16(bytes, offset);
    else if constexpr (std::is_same_v<Member, qint32>)
        into = readInt32(bytes, offset);
    else
        readBytes(bytes, offset, into);
}

template <typename Member> void write(QByteArray &bytes, qsizetype offset, const Member &from)
{
    using namespace FieldKinds;
    static_assert(IsFieldKind<Member>);
    if constexpr (std::is_same_v<Member, quint8>)
        writeByte(bytes, offset, from);
    else if constexpr (std::is_same_v<Member, qint16>)
        writeInt16(bytes, offset, from);
    else if constexpr (std::is_same_v<Member, qint32>)
        writeInt32(bytes, offset, from);
    else
        writeBytes(bytes, offset, from);
}

// Whether the fields follow one another from offset 0 to Record::Size with no byte left out
// and none claimed twice, so that every byte of a record, gaps too, comes back as it was read.
template <typename Record> constexpr bool coversEveryByte()
{
    qsizetype next = 0;
    bool inOrder = true;
    std::apply(
        [&](const auto &...fields) {
            ((inOrder = inOrder && fields.offset == next, next += fields.Width), ...);
        },
        Record::layout());
    return inOrder && next == Record::Size;
}

// Whether every member lies in a record object where its field lies in the bytes, as a
// record that says LaidOutAsInFile promises: a table of them is then loaded by one copy.
template <typename Record> bool membersLieAtTheirOffsets()
{
    const Record r{};
    const auto *start = reinterpret_cast<const char *>(&r);
    bool all = sizeof(Record) == std::size_t(Record::Size);
    std::apply(
        [&](const auto &...fields) {
            ((all = all &&
                    reinterpret_cast<const char *>(&(r.*fields.member)) - start == fields.offset),
             ...);
        },
        Record::layout());
    return all;
}

// How many fields the record lists.
template <typename Record> constexpr int fieldCount()
{
    return int(std::tuple_size_v<decltype(Record::layout())>);
}

// Where the furthest field ends, for a record whose offsets are the file's own.
template <typename Record> constexpr qint64 end()
{
    qint64 furthest = 0;
    std::apply(
        [&](const auto &...fields) {
            ((furthest = std::max<qint64>(furthest, fields.offset + fields.Width)), ...);
        },
        Record::layout());
    return furthest;
}

// Hands `visit` the member of the field at `index` in the layout, in its own kind.
template <typename Record, typename Visit> void visitField(Record &r, int index, Visit &&visit)
{
    int at = 0;
    std::apply(
        [&](const auto &...fields) { ((at++ == index ? visit(r.*fields.member) : void()), ...); },
        std::remove_const_t<Record>::layout());
}

template <typename Record> Record fromBytes(QByteArrayView bytes)
{
    static_assert(coversEveryByte<Record>());
    Q_ASSERT(bytes.size() >= Record::Size);
    Record r;
    std::apply([&](const auto &...fields) { (read(bytes, fields.offset, r.*fields.member), ...); },
               Record::layout());
    return r;
}

template <typename Record> QByteArray toBytes(const Record &r)
{
    static_assert(coversEveryByte<Record>());
    QByteArray bytes(Record::Size, '\0');
    std::apply([&](const auto &...fields) { (write(bytes, fields.offset, r.*fields.member), ...); },
               Record::layout());
    return bytes;
}

} // namespace RecordLayout
