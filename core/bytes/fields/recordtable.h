#pragma once

#include "fileoutcome.h"
#include "statefile.h"
#include "writethenreread.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <array>
#include <cstring>
#include <type_traits>

// A table of equal records that stands back to back at a fixed offset of the save state,
// always read whole and written whole. Records count from 1. A record type provides Size,
// fromBytes(), toBytes() and padNamesWithNul(), and says with LaidOutAsInFile whether its
// members stand in the file's order and byte order.
template <typename Record, int RecordCount, qint64 TableOffset> class RecordTable
{
public:
    static constexpr int Count = RecordCount;
    static constexpr qint64 Offset = TableOffset;
    static constexpr qsizetype Size = RecordCount * Record::Size;
    static constexpr qint64 End = TableOffset + Size;

    // Where record k begins in the file.
    static constexpr qint64 offsetOf(int k) { return Offset + (k - 1) * Record::Size; }

    static RecordTable fromBytes(QByteArrayView bytes)
    {
        RecordTable table;
        table.assign(bytes);
        return table;
    }

    // The table from the bytes of its one span, as a save's reconcile is handed them.
    static RecordTable fromSpans(const QList<QByteArray> &bytes)
    {
        return fromBytes(bytes.constFirst());
    }

    QByteArray toBytes() const
    {
        QByteArray bytes;
        bytes.reserve(Size);
        for (const Record &r : m_records)
            bytes.append(r.toBytes());
        return bytes;
    }

    // The bytes to write: every name with its padding turned into NUL.
    QByteArray bytesForSave() const
    {
        RecordTable converted = *this;
        for (Record &r : converted.m_records)
            r.padNamesWithNul();
        return converted.toBytes();
    }

    // The save's one patch: the whole table as bytesForSave() gives it.
    QList<FilePatch> patches() const { return {{Offset, bytesForSave()}}; }

    Record &record(int k) { return m_records[k - 1]; }
    const Record &record(int k) const { return m_records[k - 1]; }

    // Replaces the table with the file's, and only where the whole read succeeds; bytes that
    // a short file lacks read as zero.
    FileOutcome load(const QByteArray &nativePath,
                     StateFile::Reading reading = StateFile::Reading::Load)
    {
        std::array<char, Size> read;
        const FileOutcome outcome = StateFile::readSpan(nativePath, Offset, read, reading);
        if (outcome.isDone())
            assign(QByteArrayView(read.data(), Size));
        return outcome;
    }

    // Writes the table in one write, then reads it back, so that it holds what the file holds.
    // `reconcile` gets the table's bytes as the file holds them at the save.
    FileOutcome save(const QByteArray &nativePath, const StateFile::Reconcile &reconcile = {})
    {
        return StateFile::writeThenReread(*this, nativePath, reconcile);
    }

private:
    // A record without padding whose members lie as its bytes do needs no decoding: the
    // table is the file's bytes, and a load is one copy instead of a read of every field.
    static constexpr bool CopiedWhole = Record::LaidOutAsInFile && sizeof(Record) == Record::Size &&
                                        std::is_trivially_copyable_v<Record> &&
                                        std::has_unique_object_representations_v<Record>;

    // Decodes every record in place, without a second table to copy from.
    void assign(QByteArrayView bytes)
    {
        Q_ASSERT(bytes.size() >= Size);
        if constexpr (CopiedWhole) {
            std::memcpy(m_records.data(), bytes.data(), Size);
        } else {
            for (int k = 0; k < Count; ++k)
                m_records[k] = Record::fromBytes(bytes.sliced(k * Record::Size, Record::Size));
        }
    }

    std::array<Record, RecordCount> m_records{};
};
