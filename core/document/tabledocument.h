#pragma once

#include "fieldclash.h"
#include "statedocument.h"
#include "tableroutines.h"

#include <QStringList>

#include <bitset>

// The document of a program whose values are a table of records, or a single record (Table is
// a RecordTable or a SingleRecord). An edit is whatever differs from the record as the load
// left it, or, once the window showed it, as the window's rules left it then: a value that a
// box clamped as it showed it is no edit.
template <typename Table> class TableDocument : public StateDocument
{
public:
    static constexpr int Count = Table::Count;

    const Table &table() const { return m_table; }
    const auto &record(int k) const { return m_table.record(k); }

    // Hands record k to `edit`, as the player's change.
    template <typename Edit> void change(int k, Edit &&edit) { edit(m_table.record(k)); }

    // Record k has been shown and its rules have run: from now until the next load or save,
    // its values as they stand are what an edit differs from.
    void settle(int k)
    {
        if (m_settled.test(std::size_t(k - 1)))
            return;
        m_settled.set(std::size_t(k - 1));
        m_unedited.record(k) = m_table.record(k);
    }

    // Whether the last save brought record k back otherwise than the window held it: another
    // program's change to it came in with the save.
    bool changedBySave(int k) const
    {
        return !m_table.record(k).showsAsSame(m_beforeSave.record(k));
    }

    bool holdsEdits() const override
    {
        for (int k = 1; k <= Count; ++k) {
            if (!m_table.record(k).showsAsSame(m_unedited.record(k)))
                return true;
        }
        return false;
    }

    QStringList clashingFields() const override
    {
        QStringList words;
        for (const FieldClash &clash : m_clashes)
            words.append(spokenName(clash));
        return words;
    }

    qint64 fieldsEnd() const override { return Table::End; }

    FileOutcome load(const QByteArray &nativePath) override
    {
        const FileOutcome outcome = TableRoutines::load(nativePath, m_table, m_asLoaded);
        if (outcome.isDone())
            startAfresh();
        return outcome;
    }

    FileOutcome save(const QByteArray &nativePath, SaveCheck check) override
    {
        m_beforeSave = m_table;
        const FileOutcome outcome =
            TableRoutines::save(nativePath, m_table, m_asLoaded, check, &m_unedited, &m_clashes);
        if (savedAsLoaded(outcome))
            startAfresh();
        return outcome;
    }

protected:
    // A field as the window names it to the player.
    virtual QString spokenName(const FieldClash &clash) const = 0;

private:
    void startAfresh()
    {
        m_unedited = m_table;
        m_settled.reset();
    }

    Table m_table;
    Table m_asLoaded; // as the file held it at the last load or save
    Table m_unedited; // the same with each record settled since then as its rules left it
    std::bitset<std::size_t(Count)> m_settled; // the records whose rules m_unedited holds
    Table m_beforeSave;                        // as the window held it when the last save began
    FieldClashes m_clashes;                    // of the last save
};
