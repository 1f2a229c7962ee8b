#pragma once

#include "statefile.h"
#include "stateprimitives.h"

#include <QTest>

// The table that every route of the save engine must write alike, on every set of primitives.
namespace ContractTable {

struct Row
{
    const char *name;
    QByteArray old;
    QList<FilePatch> patches;
};

inline QByteArray stateOf(qsizetype size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qsizetype i = 0; i < size; ++i)
        bytes[i] = char('a' + (i * 7) % 26);
    return StateFile::Signature.toByteArray() + bytes.sliced(StateFile::Signature.size());
}

inline QList<Row> rows()
{
    return {
        {"one patch", stateOf(300), {{40, "AAAA"}}},
        {"overlapping, the later wins", stateOf(300), {{40, "AAAA"}, {41, "b"}}},
        {"overlapping, a later wider one wins", stateOf(300), {{41, "b"}, {39, "XYZW"}}},
        {"past the end, zeros between", stateOf(100), {{150, "end"}}},
        {"past the end and within, overlapping",
         stateOf(100),
         {{200, "AAAA"}, {10, "head"}, {201, "b"}, {98, "over"}}},
        {"across a block of the copy", stateOf((1 << 20) + 10), {{(1 << 20) - 6, "twelve bytes"}}},
        {"nothing to write", stateOf(300), {}},
    };
}

// Each patch put over the old bytes in its turn, the file lengthened with zeros where it lies
// past the end.
inline QByteArray expectedOf(const Row &row)
{
    QByteArray bytes = row.old;
    for (const FilePatch &patch : row.patches) {
        if (bytes.size() < patch.offset + patch.bytes.size())
            bytes.resize(patch.offset + patch.bytes.size(), '\0');
        bytes.replace(patch.offset, patch.bytes.size(), patch.bytes);
    }
    return bytes;
}

// A row for each route of each line of the table: "copy" or "in place".
inline void addRows()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<bool>("inPlace");
    const QList<Row> all = rows();
    for (qsizetype i = 0; i < all.size(); ++i)
        for (const bool inPlace : {false, true})
            QTest::addRow("%s, %s", all.at(i).name, inPlace ? "in place" : "copy")
                << int(i) << inPlace;
}

// A state of the system's own, in a folder that takes no new file.
class StateWithoutCopies : public OpenedState
{
public:
    explicit StateWithoutCopies(std::unique_ptr<OpenedState> state) : m_state(std::move(state)) {}

    Fault read(qint64 offset, std::span<char> into, qint64 *got) override
    {
        return m_state->read(offset, into, got);
    }
    Fault write(qint64 offset, QByteArrayView bytes) override
    {
        return m_state->write(offset, bytes);
    }
    Fault resize(qint64 length) override { return m_state->resize(length); }
    Fault reserve(qint64 offset, qint64 length) override
    {
        return m_state->reserve(offset, length);
    }
    Fault sync() override { return m_state->sync(); }
    Fault close() override { return m_state->close(); }
    Fault look(FileLook *look) override { return m_state->look(look); }
    Fault dataRanges(qint64 size, QList<std::pair<qint64, qint64>> *ranges) override
    {
        return m_state->dataRanges(size, ranges);
    }
    Fault lock() override { return m_state->lock(); }
    bool heldElsewhere() override { return m_state->heldElsewhere(); }
    Fault createCopy(std::unique_ptr<HiddenCopy> *) override
    {
        return Fault::of(Fault::Fact::NoNewFile);
    }
    void removeLeftoverCopies() override { m_state->removeLeftoverCopies(); }

private:
    std::unique_ptr<OpenedState> m_state;
};

// The system's own primitives, where a folder that takes no new file sends the save in place.
class InPlaceOnly : public StatePrimitives
{
public:
    explicit InPlaceOnly(StatePrimitives &system) : m_system(system) {}

    Fault readState(const QByteArray &path, StateReader &reader, QString *writeRefusal) override
    {
        return m_system.readState(path, reader, writeRefusal);
    }
    Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedState> *state) override
    {
        std::unique_ptr<OpenedState> opened;
        if (Fault fault = m_system.openForWriting(path, &opened))
            return fault;
        *state = std::make_unique<StateWithoutCopies>(std::move(opened));
        return {};
    }
    Fault lookAtName(const QByteArray &path, FileLook *look) override
    {
        return m_system.lookAtName(path, look);
    }
    QByteArray virtualStoreCopy(const QByteArray &path) override
    {
        return m_system.virtualStoreCopy(path);
    }

private:
    StatePrimitives &m_system;
};

} // namespace ContractTable
