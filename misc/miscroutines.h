#pragma once

#include "fileoutcome.h"
#include "savecheck.h"

#include <QByteArray>
#include <QStringList>

// The misc program's load and save routines. The values live in the window's boxes, so the
// routines trade in the boxes' texts, one per field in field order.
namespace Process {

// Reads all thirteen fields before handing back any text, so a failing read leaves the boxes
// as they were. A field beyond the end of a short file reads as 0.
FileOutcome LoadMisc(const QByteArray &nativePath, QStringList *texts);

// Writes every field from its text, the name padded with spaces, then reads the fields back
// into `reread`, which stays empty where that read fails. With SaveCheck::AgainstLoad it
// first checks that the file's fields still show `asLoaded`, the texts that the last load
// read, and where any differs writes nothing and gives ChangedOnDisk.
FileOutcome SaveMisc(const QByteArray &nativePath, const QStringList &texts,
                     const QStringList &asLoaded, SaveCheck check, QStringList *reread);

} // namespace Process
