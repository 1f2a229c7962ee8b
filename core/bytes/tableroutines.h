#pragma once

#include "fileoutcome.h"
#include "savecheck.h"
#include "statefile.h"

#include <QByteArray>

// The load and save of a whole record table, with the copy of what the last load read that
// a save compares the file with. Record provides showsAsSame(), which compares as the window
// shows: the whole table is this program's own, gaps included, and no other byte is.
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

// Writes `table` only where the table that the file holds now still shows as `asLoaded`.
template <typename Table>
StateFile::Reconcile unlessChangedFrom(const Table &table, const Table &asLoaded)
{
    return StateFile::unlessChanged(table.patches(), [&asLoaded](const QList<QByteArray> &now) {
        const Table onDisk = Table::fromBytes(now.constFirst());
        for (int k = 1; k <= Table::Count; ++k) {
            if (!onDisk.record(k).showsAsSame(asLoaded.record(k)))
                return false;
        }
        return true;
    });
}

// Writes the table whole, names with NUL padding, then reads it back into both tables. With
// SaveCheck::AgainstLoad, a file whose table no longer shows as `asLoaded` is left as it is
// and the outcome is ChangedOnDisk.
template <typename Table>
FileOutcome save(const QByteArray &nativePath, Table &table, Table &asLoaded, SaveCheck check)
{
    const FileOutcome outcome =
        table.save(nativePath, check == SaveCheck::AgainstLoad ? unlessChangedFrom(table, asLoaded)
                                                               : StateFile::Reconcile());
    if (outcome.isDone() || outcome.status() == FileOutcome::Status::SavedUnconfirmed)
        asLoaded = table;
    return outcome;
}

} // namespace TableRoutines
