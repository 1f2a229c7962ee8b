#pragma once

#include "fieldclash.h"
#include "fileoutcome.h"
#include "savecheck.h"

#include "partytable.h"

#include <QByteArray>

// The party program's load and save routines.
namespace Process {

// Reads the whole table in one read; bytes that a short file lacks read as zero. The table,
// and `asLoaded` with it, is replaced only when the read succeeds.
FileOutcome LoadParty(const QByteArray &nativePath, PartyTable &table, PartyTable &asLoaded);

// Writes the whole table in one write, names with NUL padding, then reads it back so that
// the table, and `asLoaded`, hold what the file now holds. Each field that another program
// changed on disk since `asLoaded`, and the window did not since `unedited`, keeps the
// disk's value (tableroutines.h). With SaveCheck::AgainstLoad, a field changed on both sides
// writes nothing, gives ChangedOnDisk and is named in `clashes`.
FileOutcome SaveParty(const QByteArray &nativePath, PartyTable &table, PartyTable &asLoaded,
                      SaveCheck check, const PartyTable *unedited = nullptr,
                      FieldClashes *clashes = nullptr);

} // namespace Process
