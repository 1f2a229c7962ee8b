#pragma once

#include "fileoutcome.h"

#include <QString>
#include <QStringList>

// The player's words for what became of a load or a save. Each message says first, in one
// sentence, what happened to the state, with the system's own words in brackets where they
// tell more than that sentence, then what the player can do about it where there is
// anything; the path stands in it once.
namespace OutcomeWords {

struct Message
{
    QString title;
    QString text;
};

// `shownPath` is the path as the player reads it, with the system's separators.
Message loadFailed(const FileOutcome &outcome, const QString &shownPath);
// Any save outcome other than Done and ChangedOnDisk.
Message saveFailed(const FileOutcome &outcome, const QString &shownPath);

// Said once after a load whose outcome carries the note.
Message writeProtectedNote(const FileOutcome &outcome, const QString &shownPath);
Message notAStateNote(const QString &shownPath);
// Said once after a load of a state of `length` bytes, shorter than `fieldsEnd`, where the
// program's last field ends.
Message shortStateNote(const QString &shownPath, qint64 length, qint64 fieldsEnd);

// Said once after a load of an empty file, in place of the two notes above.
Message emptyStateNote(const QString &shownPath, qint64 fieldsEnd);

// Questions whose "go on" answer is goOnAnswer().
Message notAStateQuestion(const QString &shownPath);
// `changedSentence` is the program's own sentence with %1 for the path, saying that its
// values changed on disk since they were loaded; `clashes` names the values that changed
// both here and there, where the program knows them.
Message changedOnDiskQuestion(const QString &changedSentence, const QString &shownPath,
                              const QStringList &clashes = {});
QString goOnAnswer();
// Asked with Save, Discard and Cancel before unsaved edits would go.
Message unsavedEditsQuestion(const QString &shownPath);

// A name picked in the open dialog that the dialog could not pass on unchanged.
Message nameNotKept(const QString &shownPath);

} // namespace OutcomeWords
