#pragma once

#include "fieldclash.h"
#include "fileoutcome.h"
#include "savecheck.h"
#include "statefile.h"

#include <QByteArray>

#include <optional>
#include <tuple>
#include <type_traits>

// The load and save of a program's values, a table of records or a single record (Table is a
// RecordTable or a SingleRecord), with the copy of what the last load read that a save merges
// the file with. Record provides showsAsSame(), which compares as the window shows: every
// byte of the fields is this program's own, gaps included, and no other byte is.
namespace TableRoutines {

// Replaces the table, and `asLoaded` with it, only when the read succeeds.
template <typename Table>
FileOutcome load(const QByteArray &nativePath, Table &table, Table &asLoaded)
{
    const FileOutcome outcome = table.load(nativePath);
    if (outcome.isDone())
        asLoaded = table;
    return outcome;
}

// Whether one field of two records shows alike, by the record's own comparison: asked of a
// copy of `a` that takes b's value in that field alone.
template <typename Record, typename Field>
bool fieldShowsAsSame(const Record &a, const Record &b, const Field &field)
{
    Record probe = a;
    probe.*field.member = b.*field.member;
    return a.showsAsSame(probe);
}

// Record k as the save writes it, field by field: the window's value where the window changed
// it since `unedited`, the disk's where only the disk changed it since `loaded`. Where both
// changed it to values that show apart, the window's stays and the field is a clash.
template <typename Record>
Record merged(int k, const Record &loaded, const Record &unedited, const Record &here,
              const Record &onDisk, FieldClashes *clashes)
{
    Record result = here;
    int index = 0;
    const auto mergeField = [&](const auto &field) {
        if (!fieldShowsAsSame(loaded, onDisk, field)) {
            if (fieldShowsAsSame(unedited, here, field))
                result.*field.member = onDisk.*field.member;
            else if (!fieldShowsAsSame(here, onDisk, field))
                clashes->append({k, index});
        }
        ++index;
    };
    std::apply([&](const auto &...fields) { (mergeField(fields), ...); }, Record::layout());
    return result;
}

// The save's check: the whole table to write, merged with what another program changed on
// disk since `asLoaded`. With SaveCheck::AgainstLoad a clash stops the save; with
// SaveCheck::None the window's values win there. Where nothing changed on disk, the table
// is written as it is.
template <typename Table>
StateFile::Reconcile merging(const Table &table, const Table &asLoaded, const Table &unedited,
                             SaveCheck check, FieldClashes *clashes)
{
    return [&table, &asLoaded, &unedited, check,
            clashes](const QList<QByteArray> &now) -> std::optional<QList<FilePatch>> {
        clashes->clear();
        const Table onDisk = Table::fromSpans(now);
        Table result = table;
        for (int k = 1; k <= Table::Count; ++k) {
            const auto &there = onDisk.record(k);
            if (!there.showsAsSame(asLoaded.record(k)))
                result.record(k) = merged(k, asLoaded.record(k), unedited.record(k),
                                          table.record(k), there, clashes);
        }
        if (check == SaveCheck::AgainstLoad && !clashes->isEmpty())
            return std::nullopt;
        return result.patches();
    };
}

// Writes the table whole, names with NUL padding, merged with another program's changes on
// disk, then reads it back into both tables. `unedited` is the table as the window's rules
// left it since the load, where showing a record clamps its values; that is `asLoaded`
// where nullptr. With SaveCheck::AgainstLoad, a field that changed both here and on disk
// leaves the file as it is, the outcome is ChangedOnDisk and `clashes` names the fields.
template <typename Table>
FileOutcome save(const QByteArray &nativePath, Table &table, Table &asLoaded, SaveCheck check,
                 const std::type_identity_t<Table> *unedited = nullptr,
                 FieldClashes *clashes = nullptr)
{
    FieldClashes unnamed;
    const FileOutcome outcome =
        table.save(nativePath, merging(table, asLoaded, unedited ? *unedited : asLoaded, check,
                                       clashes ? clashes : &unnamed));
    if (outcome.isDone() || outcome.status() == FileOutcome::Status::SavedUnconfirmed)
        asLoaded = table;
    return outcome;
}

} // namespace TableRoutines
