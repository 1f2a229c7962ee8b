#pragma once

#include "fieldclash.h"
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
// into `reread`, which stays empty where that read fails. A field that another program
// changed on disk since the load read `asLoaded`, and whose text stores what its loaded text
// stores (so a value that its box clamped is no edit), keeps the disk's value. With
// SaveCheck::AgainstLoad, a field changed on both sides writes nothing, gives ChangedOnDisk and is
// named in `clashes` by its place in the fields. Without `asLoaded` (no load yet) the texts are
// written as they are.
FileOutcome SaveMisc(const QByteArray &nativePath, const QStringList &texts,
                     const QStringList &asLoaded, SaveCheck check, QStringList *reread,
                     FieldClashes *clashes = nullptr);

// Whether two lists of the boxes' texts store the same values, so that "42abc" is "42".
bool SameMiscValues(const QStringList &texts, const QStringList &others);

} // namespace Process
