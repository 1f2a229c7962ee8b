#pragma once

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
// the table, and `asLoaded`, hold what the file now holds. With SaveCheck::AgainstLoad it
// first checks that the file's table still shows as `asLoaded`, gaps included, and where it
// does not writes nothing and gives ChangedOnDisk.
FileOutcome SaveParty(const QByteArray &nativePath, PartyTable &table, PartyTable &asLoaded,
                      SaveCheck check);

} // namespace Process
