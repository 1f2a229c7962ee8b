#pragma once

#include "fileoutcome.h"

#include "partytable.h"

#include <QString>

// The party program's load and save routines.
namespace Process {

// Reads the whole table in one read; bytes that a short file lacks read as zero. The table
// is replaced only when the read succeeds.
FileOutcome LoadParty(const QString &path, PartyTable &table);

// Writes the whole table in one write, names with NUL padding, then reads it back so that
// the table holds what the file now holds.
FileOutcome SaveParty(const QString &path, PartyTable &table);

} // namespace Process
