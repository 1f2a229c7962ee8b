#pragma once

#include "fileoutcome.h"

#include <QString>
#include <QStringList>

// The misc program's load and save routines. The values live in the window's boxes, so the
// routines trade in the boxes' texts, one per field in field order.
namespace Process {

// Reads all thirteen fields before handing back any text, so a failing read leaves the boxes
// as they were. A field beyond the end of a short file reads as 0.
FileOutcome LoadMisc(const QString &path, QStringList *texts);

// Writes every field from its text, the name padded with spaces, then reads the fields back
// into `reread`.
FileOutcome SaveMisc(const QString &path, const QStringList &texts, QStringList *reread);

} // namespace Process
