/*
 * Turns the outcome of a load or save, or a doubt about a state, into a title and a text for the
 * player. Each function picks a sentence for what happened and one for what to do, and composed()
 * joins them, with the system's own reason between them where it adds something. Nothing here
 * shows a box or touches a file, and no state is kept between calls. Paths arrive ready to show
 * and are only put in quotation marks.
 */
#include "outcomewords.h"

#include <QCoreApplication>

#include <algorithm>

namespace OutcomeWords {
namespace {

// These are free functions with no QObject::tr() of their own, so this one gives them a single
// translation context.
QString tr(const char *text)
{
    return QCoreApplication::translate("OutcomeWords", text);
}

// What happened, with the system's words where they tell more than our sentence does, then
// what to do. `happened` is one sentence that ends with a full stop.
QString composed(const QString &happened, const QString &whatToDo, const QString &reason)
{
    QString text = happened;
    QString words = reason.trimmed();
    // The sentence brings its own full stop, so those of the system go. A reason of nothing but
    // stops and spaces ends up empty and adds nothing.
    while (words.endsWith(u'.'))
        words.chop(1);
    // Moves the full stop behind the bracket: "Could not load X." with the reason "Input/output
    // error." becomes "Could not load X (the system says: Input/output error)." A sentence that
    // ends otherwise, as a translation might, goes without the reason.
    if (!words.isEmpty() && text.endsWith(u'.')) {
        text.chop(1);
        text += tr(" (the system says: %1).").arg(words);
    }
    if (!whatToDo.isEmpty())
        text += u' ' + whatToDo;
    return text;
}

// Where the sentence names the cause (no file of that name, a folder, another program using
// it), the system's words only say it again, in its jargon: "No such file or directory.",
// "Is a directory.", "Sharing violation.".
bool sentenceSaysWhy(FileOutcome::Problem problem)
{
    using Problem = FileOutcome::Problem;
    return problem == Problem::Missing || problem == Problem::Folder || problem == Problem::InUse;
}

// For sentences chosen by problem(). The messages that saveFailed() chooses by status or damage
// name no cause, so they pass reason() on directly.
QString reasonToTell(const FileOutcome &outcome)
{
    return sentenceSaysWhy(outcome.problem()) ? QString() : outcome.reason();
}

QString quoted(const QString &shownPath)
{
    // The marks show where a path with spaces or a full stop in it begins and ends within the
    // sentence.
    return u'\u201c' + shownPath + u'\u201d';
}

} // namespace

Message loadFailed(const FileOutcome &outcome, const QString &shownPath)
{
    using Problem = FileOutcome::Problem;
    const QString path = quoted(shownPath);
    QString happened;
    QString whatToDo;
    switch (outcome.problem()) {
    case Problem::Missing:
        happened = tr("Could not load %1, because there is no file of that name.").arg(path);
        whatToDo = tr("Check the name, or choose the state with Load.");
        break;
    case Problem::Folder:
        happened = tr("Could not load %1, because it is a folder.").arg(path);
        whatToDo = tr("Choose a state inside it with Load.");
        break;
    case Problem::NotAFile:
        happened = tr("Could not load %1, because it is not an ordinary file.").arg(path);
        whatToDo = tr("Choose a save state with Load.");
        break;
    case Problem::InUse:
        happened = tr("Could not load %1, because another program is using it.").arg(path);
        whatToDo = tr("Load it again once that program has let it go.");
        break;
    case Problem::Unreadable:
        happened = tr("Could not load %1, because it could not be read.").arg(path);
        whatToDo = tr("If you keep a copy of it, load the copy.");
        break;
    // Causes with no sentence of their own for a load; the system's words, if there are any, tell
    // the rest. They are listed instead of left to a default, so that a compiler can warn when a
    // new Problem has no case.
    case Problem::None:
    case Problem::WriteProtected:
    case Problem::NoRoom:
    case Problem::Changed:
    case Problem::Other:
        happened = tr("Could not load %1.").arg(path);
        break;
    }
    return {tr("Load failed"), composed(happened, whatToDo, reasonToTell(outcome))};
}

Message saveFailed(const FileOutcome &outcome, const QString &shownPath)
{
    using Problem = FileOutcome::Problem;
    using Status = FileOutcome::Status;
    const QString path = quoted(shownPath);
    // The two statuses in which the file was saved come before anything else, since the sentences
    // further down say that nothing was.
    if (outcome.status() == Status::SavedNotReread) {
        return {tr("Read back failed"),
                composed(tr("Saved %1, but reading it back failed, so the window may not show "
                            "what the state now holds.")
                             .arg(path),
                         tr("Load it again to see its values."), outcome.reason())};
    }
    // Gives no advice: the new contents were written, and only their arrival on the disk is in
    // doubt.
    if (outcome.status() == Status::SavedUnconfirmed) {
        return {tr("Save not confirmed"),
                composed(tr("Saved %1, but the system could not confirm that the new contents "
                            "reached the disk.")
                             .arg(path),
                         {}, outcome.reason())};
    }
    // Must come before the switch on the cause: a disk that fills up partway would otherwise be
    // told as "Nothing was saved", though the file may already be partly overwritten.
    if (outcome.mayBeDamaged()) {
        return {tr("Save failed"),
                composed(tr("Saving %1 failed partway, and the state may be damaged.").arg(path),
                         tr("Your changes are still here: save again, or put back a copy of the "
                            "state."),
                         outcome.reason())};
    }
    // The general advice, for causes that offer the player nothing more definite to do.
    const QString changesKept = tr("Your changes are still here, so you can save again.");
    // A save never makes a state anew under a name that no longer holds it.
    const QString backInPlace = tr("Your changes are still here: put the state back under its "
                                   "name, then save again.");
    QString happened;
    QString whatToDo;
    // Reached only where the outcome is neither one of the saved statuses nor possible damage,
    // which is what lets these sentences say that nothing was saved.
    switch (outcome.problem()) {
    case Problem::WriteProtected:
        happened = tr("Nothing was saved, because %1 is write-protected.").arg(path);
        whatToDo = tr("To save anyway, make it writable, or copy it to a folder of your own and "
                      "load the copy.");
        break;
    case Problem::Missing:
        happened = tr("Nothing was saved, because %1 no longer exists.").arg(path);
        whatToDo = backInPlace;
        break;
    case Problem::Folder:
        happened = tr("Nothing was saved, because %1 is now a folder.").arg(path);
        whatToDo = backInPlace;
        break;
    case Problem::NotAFile:
        happened = tr("Nothing was saved, because %1 is no longer an ordinary file.").arg(path);
        whatToDo = backInPlace;
        break;
    case Problem::InUse:
        happened = tr("Nothing was saved, because another program is using %1.").arg(path);
        whatToDo = tr("Your changes are still here: save again once that program has let it go.");
        break;
    case Problem::NoRoom:
        happened = tr("Nothing was saved, because the disk that holds %1 is full.").arg(path);
        whatToDo = tr("Your changes are still here: make room on the disk, then save again.");
        break;
    case Problem::Changed:
        happened =
            tr("Nothing was saved, because another program kept changing %1 meanwhile.").arg(path);
        whatToDo = tr("Your changes are still here: save again once that program has finished "
                      "with it.");
        break;
    // Unreadable has a sentence of its own for a load but none here, so a save that meets it
    // relies on the system's words for the cause.
    case Problem::None:
    case Problem::Unreadable:
    case Problem::Other:
        happened = tr("Nothing was saved to %1.").arg(path);
        whatToDo = changesKept;
        break;
    }
    return {tr("Save failed"), composed(happened, whatToDo, reasonToTell(outcome))};
}

// Takes writeProtectedReason() and not reason(): this note is about what a later save would meet,
// not about a step that failed.
Message writeProtectedNote(const FileOutcome &outcome, const QString &shownPath)
{
    return {tr("Write-protected state"),
            composed(tr("%1 is write-protected, so Save cannot change it.").arg(quoted(shownPath)),
                     tr("To save your changes, make it writable, or copy it to a folder of your "
                        "own and load the copy."),
                     outcome.writeProtectedReason())};
}

// The load itself succeeded, so there are no system words to add; the last argument is empty, as
// in the other notes and questions below that rest on the contents.
Message notAStateNote(const QString &shownPath)
{
    return {tr("Not a save state"),
            composed(tr("%1 was loaded, but it does not begin as every save state does, so it "
                        "may be a file of another kind.")
                         .arg(quoted(shownPath)),
                     tr("Check that it is the state you meant before you save."), {})};
}

// The sentences hold only for a length below fieldsEnd, which is not checked here. With 100 and
// 120 they say that the state is 100 bytes long, that the values run to byte 120 and that Save
// lengthens it to 120. All three arguments go in by one call of arg(), so a "%2" within a path is
// not taken for a place to fill.
Message shortStateNote(const QString &shownPath, qint64 length, qint64 fieldsEnd)
{
    // Digits without separators, so that the message reads alike in every locale.
    return {
        tr("Short save state"),
        composed(tr("%1 is %2 bytes long, but the values that this program edits run to byte %3, "
                    "so those past its end show as 0.")
                     .arg(quoted(shownPath), QString::number(length), QString::number(fieldsEnd)),
                 tr("Save lengthens it to %1 bytes, filling what it lacked with those "
                    "values.")
                     .arg(QString::number(fieldsEnd)),
                 {})};
}

Message emptyStateNote(const QString &shownPath, qint64 fieldsEnd)
{
    // Where fieldsEnd is 0 or less there is no size to name, and the advice leaves it out.
    return {tr("Empty file"),
            composed(tr("%1 is empty, so every value shows as 0.").arg(quoted(shownPath)),
                     fieldsEnd > 0 ? tr("Save writes the values shown into it, %1 bytes in all.")
                                         .arg(QString::number(fieldsEnd))
                                   : tr("Save writes the values shown into it."),
                     {})};
}

// The counterpart of notAStateNote() for the moment before a save: it warns of damage and ends in
// a question, where the note only advises a check.
Message notAStateQuestion(const QString &shownPath)
{
    return {tr("Not a save state"),
            composed(tr("%1 does not begin as every save state does, so saving may damage a file "
                        "of another kind.")
                         .arg(quoted(shownPath)),
                     tr("Save into it anyway?"), {})};
}

// The caller words the first sentence, which must hold %1 where the path belongs and end with a
// full stop. The clashes are names ready to show, in the order in which they are to be read.
Message changedOnDiskQuestion(const QString &changedSentence, const QString &shownPath,
                              const QStringList &clashes)
{
    // With no clash to name, the text cannot promise that other changes on disk are kept, so it
    // speaks of the newer values as a whole.
    if (clashes.isEmpty())
        return {tr("State changed on disk"),
                composed(changedSentence.arg(quoted(shownPath)),
                         tr("Saving now writes the values shown over the newer ones."), {})};
    // A long list would push the buttons off the screen.
    constexpr qsizetype Named = 8;
    // first() needs a count within the list, hence the smaller of the two. Eight clashes are all
    // named; ten give eight names and "2 more".
    QStringList named = clashes.first(std::min(Named, clashes.size()));
    if (clashes.size() > Named)
        named.append(tr("%1 more").arg(clashes.size() - Named));
    return {tr("State changed on disk"),
            composed(changedSentence.arg(quoted(shownPath)) + u' ' +
                         tr("Changed both here and there: %1.").arg(named.join(tr(", "))),
                     tr("Saving now writes the values shown over those, and keeps the other "
                        "changes on disk."),
                     {})};
}

// Carries no access key, so a box of BoxMessageSink marks a free letter: beside "&Cancel" it
// becomes "&Save anyway".
QString goOnAnswer()
{
    return tr("Save anyway");
}

// Worded for three answers, to save, to let the edits go or to cancel, as MessageSink::askToSave()
// offers them.
Message unsavedEditsQuestion(const QString &shownPath)
{
    return {tr("Unsaved changes"),
            composed(tr("Your changes to %1 have not been saved.").arg(quoted(shownPath)),
                     tr("Save them first?"), {})};
}

// Takes no outcome, because the trouble lies in the name and not in what the file did. The title
// is that of a failed load, since to the player it is one. The terminal is offered because a name
// given there does not pass through the dialog.
Message nameNotKept(const QString &shownPath)
{
    return {tr("Load failed"),
            composed(tr("Could not load %1, because the open dialog cannot pass its name on "
                        "unchanged.")
                         .arg(quoted(shownPath)),
                     tr("Give the file a name of plain letters and digits, then load it again; "
                        "or, in a terminal, type the program's name and then the file's."),
                     {})};
}

} // namespace OutcomeWords
