/*
 * Passes party loading and saving straight to the table and returns its outcome unchanged.
 */
#include "partyroutines.h"

#include "partytable.h"

namespace Process {

FileOutcome LoadParty(const QString &path, PartyTable &table)
{
    return table.load(path);
}

FileOutcome SaveParty(const QString &path, PartyTable &table)
{
    return table.save(path);
}

} // namespace Process
