/*
 * Moves the party's single byte range between a state file and a table; a failed load leaves the
 * table as it was.
 */
#include "process.h"

#include "partytable.h"
#include "stateroutine.h"

namespace Process {

FileOutcome LoadParty(const QString &path, PartyTable &table)
{
    QList<QByteArray> read;
    const FileOutcome outcome =
        StateRoutine::load(path, {{PartyTable::Offset, PartyTable::Size}}, &read);
    if (outcome.isDone())
        table = PartyTable::fromBytes(read.constFirst());
    return outcome;
}

FileOutcome SaveParty(const QString &path, PartyTable &table)
{
    const FileOutcome outcome =
        StateRoutine::save(path, {{PartyTable::Offset, table.bytesForSave()}});
    if (!outcome.isDone())
        return outcome;
    // Reading back leaves the table holding what the file now holds.
    return LoadParty(path, table);
}

} // namespace Process
