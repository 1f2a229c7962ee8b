#pragma once

#include "fileoutcome.h"
#include "statefile.h"

#include <QByteArray>

namespace StateFile {

// Writes the patches of a table of records, then reads the table back, so that it holds
// what the file holds. Values provides patches() and load(path, Reading).
template <typename Values>
FileOutcome writeThenReread(Values &values, const QByteArray &nativePath,
                            const Reconcile &reconcile)
{
    const FileOutcome outcome = writePatches(nativePath, values.patches(), reconcile);
    if (!outcome.holdsNewContents())
        return outcome;
    return FileOutcome::savedThenReread(outcome, values.load(nativePath, Reading::AfterSave));
}

} // namespace StateFile
