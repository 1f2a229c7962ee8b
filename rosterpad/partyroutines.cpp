/*
 * Binds the shared load and save routines to the party table: both functions pass their arguments
 * to TableRoutines and return its outcome unchanged.
 */
#include "partyroutines.h"

#include "tableroutines.h"

namespace Process {

FileOutcome LoadParty(const QByteArray &nativePath, PartyTable &table, PartyTable &asLoaded)
{
    return TableRoutines::load(nativePath, table, asLoaded);
}

FileOutcome SaveParty(const QByteArray &nativePath, PartyTable &table, PartyTable &asLoaded,
                      SaveCheck check, const PartyTable *unedited, FieldClashes *clashes)
{
    return TableRoutines::save(nativePath, table, asLoaded, check, unedited, clashes);
}

} // namespace Process
