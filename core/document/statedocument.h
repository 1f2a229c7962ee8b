#pragma once

#include "fileoutcome.h"
#include "savecheck.h"

#include <QByteArray>
#include <QStringList>
#include <QtGlobal>

// A program's values of one state, as the window frame holds them: what was loaded, what the
// player changed since, and the load and the save that merges those changes with the file.
// The window shows the values and hands the document the player's edits.
class StateDocument
{
public:
    virtual ~StateDocument() = default;

    // Replaces the values, and what counts as loaded, with the file's, and only where the
    // read succeeds.
    virtual FileOutcome load(const QByteArray &nativePath) = 0;
    // Writes the values, then reads them back. A value that another program changed on disk
    // since the load, and the player did not, keeps the disk's. With SaveCheck::AgainstLoad,
    // a value changed on both sides writes nothing and gives ChangedOnDisk; with
    // SaveCheck::None the player's value wins there.
    virtual FileOutcome save(const QByteArray &nativePath, SaveCheck check) = 0;
    // Whether a value differs from the value as the last load or save, and the rules that
    // showing it ran, left it: an edit typed back to the old value is none.
    virtual bool holdsEdits() const = 0;
    // The values that the last save found changed both here and on disk, named as the window
    // names them ("member 7's Flag").
    virtual QStringList clashingFields() const = 0;
    // Where the last value ends in the file: a state that ends before it is told at load.
    virtual qint64 fieldsEnd() const = 0;

    // Whether a save left the values counted as loaded: the file holds them, confirmed or not.
    static bool savedAsLoaded(const FileOutcome &outcome)
    {
        return outcome.isDone() || outcome.status() == FileOutcome::Status::SavedUnconfirmed;
    }
};
