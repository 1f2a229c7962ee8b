/*
 * Pins down, word for word, the titles and texts that follow a load or a save, and checks how the
 * Save anyway question is answered. A document with scripted outcomes stands behind a real
 * EditorFrame, so a FileOutcome set by a test passes through the frame's load or save and comes
 * out as text in a collecting sink, where it is compared. Notes that need no frame are built by
 * calling OutcomeWords directly, and the question box is filled by BoxMessageSink and driven with
 * real key and mouse events. An outcome must be set before the step that reports it, and the save
 * tests load successfully first.
 */
#include "editorframe.h"
#include "framefolder.h"
#include "messagesink.h"
#include "outcomewords.h"
#include "startup.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// A document whose load and save give the outcomes it is told, touching no file.
struct OutcomeDocument : StateDocument
{
    // Both outcomes start as done, so a test sets only the one it is about. A row about saving
    // relies on this: its load has to succeed without a word before the save can be tried.
    FileOutcome loadGives = FileOutcome::done();
    FileOutcome saveGives = FileOutcome::done();

    // The path is ignored, so the answer is the same whatever stands on the disk under that name.
    FileOutcome load(const QByteArray &) override { return loadGives; }
    // The SaveCheck is ignored as well: the scripted outcome comes back whichever check the frame
    // asks for.
    FileOutcome save(const QByteArray &, SaveCheck) override { return saveGives; }
    // With no edits, no clashing fields and an end of 0, the document itself reports nothing but
    // its two outcomes, so a message in the sink can be put down to the outcome under test.
    bool holdsEdits() const override { return false; }
    QStringList clashingFields() const override { return {}; }
    qint64 fieldsEnd() const override { return 0; }
};

// The order of the bases matters. C++ builds them as listed, so the document part is complete
// before EditorFrame's constructor receives a reference to it. With the two swapped, EditorFrame
// would be handed a document whose members do not exist yet.
class OutcomeFrame : public OutcomeDocument, public EditorFrame
{
public:
    // The frame gets itself as its document. The chooser and the sink come in as plain pointers to
    // objects that the caller keeps, so they are declared before the frame and outlive it.
    OutcomeFrame(ScriptedChooser *chooser, CollectingSink *sink)
        : EditorFrame(*this, {u"Probe"_s, QSize(4125, 1560), Qt::darkCyan, 9, {}, chooser, sink})
    {
    }
};

// A frame whose save wrote the file and then could not read it back.
class RereadFailingFrame : public OutcomeFrame
{
public:
    // The outcome is assigned in the body because saveGives belongs to a base class, and a
    // constructor's initializer list cannot name a base's member. The load outcome stays done, so
    // a frame of this kind opens a state normally and only its save has something to tell.
    RereadFailingFrame(ScriptedChooser *chooser, CollectingSink *sink) : OutcomeFrame(chooser, sink)
    {
        // The outer outcome says that the save went through, and the inner one says why reading
        // the file back did not. The words must come from both: saved first, then the failed read
        // with its reason.
        saveGives = FileOutcome::savedThenReread(
            FileOutcome::failed(FileOutcome::Problem::Unreadable, u"Input/output error"_s));
    }
};

using Problem = FileOutcome::Problem;

} // namespace

// Lets a Message be a column of test data. The macro has to stand outside any namespace and ahead
// of the first addColumn or QFETCH that names the type.
Q_DECLARE_METATYPE(OutcomeWords::Message)

// The words of the messages and questions that a load or a save leads to.
class OutcomeMessagesTest : public QObject, private FrameFolder
{
    Q_OBJECT

private Q_SLOTS:
    // Runs once, ahead of the first test function, when QTEST_MAIN has already built the
    // application object.
    void initTestCase() { Startup::setUpApplication(); }
    // Qt Test calls this before each data row, not just before each function. The rows compare the
    // sink's whole list of titles, so a message left from an earlier row would make the next one
    // fail.
    void init() { startAfresh(); }
    void messagesSayWhatHappenedThenWhatToDoThenWhy_data();
    void messagesSayWhatHappenedThenWhatToDoThenWhy();
    void notesSayWhatTheStateIsAndWhatSaveDoes_data();
    void notesSayWhatTheStateIsAndWhatSaveDoes();
    void frameSaysASaveThatCannotBeReadBackWasSaved();
    void questionBoxCancelsUnlessSaveAnywayIsChosen_data();
    void questionBoxCancelsUnlessSaveAnywayIsChosen();
};

// A row names the step to play, the problem and the system's words to feed in, and the exact title
// and text expected out. Problems that can strike both a load and a save have a row for each,
// since the wording differs: a missing file is "no file of that name" at load but "no longer
// exists" at save, where the player still has changes to keep.
void OutcomeMessagesTest::messagesSayWhatHappenedThenWhatToDoThenWhy_data()
{
    QTest::addColumn<QString>("step"); // load, note, save, damaged, unconfirmed or unread
    // Unused by the note and unconfirmed steps, whose outcomes are made from the reason alone. The
    // value in those rows only fills the column.
    QTest::addColumn<Problem>("problem");
    // The system's own words, as raw as they arrive. "Access is denied.\r\n" must show as "(the
    // system says: Access is denied).", with its full stop and line break trimmed, so that the
    // sentence ends in a single stop. A null string stands for a problem for which the system gave
    // no words.
    QTest::addColumn<QString>("reason");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // with %1 for the quoted path
    // False means that repeating the step cannot help, and then the word "again" must not appear
    // in the text. True asks for nothing beyond the exact text.
    QTest::addColumn<bool>("againHelps");

    // Hands back an address because a lambda's deduced return type drops the reference that newRow
    // returns, and the row object cannot be copied. Each use therefore starts with a star before
    // it streams its values.
    const auto row = [](const char *name) {
        return &QTest::newRow(name);
    };
    // Where the sentence says why, the system's words are left out, in Linux's words and in
    // Windows' alike.
    *row("load: missing") << u"load"_s << Problem::Missing << u"No such file or directory"_s
                          << u"Load failed"_s
                          << u"Could not load %1, because there is no file of that name. Check "
                             "the name, or choose the state with Load."_s
                          << false;
    *row("load: missing, Windows")
        << u"load"_s << Problem::Missing << u"The system cannot find the file specified."_s
        << u"Load failed"_s
        << u"Could not load %1, because there is no file of that name. Check the name, or choose "
           "the state with Load."_s
        << false;
    *row("load: folder") << u"load"_s << Problem::Folder << u"Is a directory"_s << u"Load failed"_s
                         << u"Could not load %1, because it is a folder. Choose a state inside "
                            "it with Load."_s
                         << false;
    *row("load: not a file") << u"load"_s << Problem::NotAFile << QString() << u"Load failed"_s
                             << u"Could not load %1, because it is not an ordinary file. Choose a "
                                "save state with Load."_s
                             << false;
    *row("load: in use") << u"load"_s << Problem::InUse << u"Resource temporarily unavailable"_s
                         << u"Load failed"_s
                         << u"Could not load %1, because another program is using it. Load it "
                            "again once that program has let it go."_s
                         << true;
    *row("load: in use, Windows")
        << u"load"_s << Problem::InUse << u"Sharing violation."_s << u"Load failed"_s
        << u"Could not load %1, because another program is using it. Load it again once that "
           "program has let it go."_s
        << true;
    // Elsewhere they come after the sentence, marked as the system's, with one full stop.
    *row("load: unreadable") << u"load"_s << Problem::Unreadable << u"Input/output error"_s
                             << u"Load failed"_s
                             << u"Could not load %1, because it could not be read (the system "
                                "says: Input/output error). If you keep a copy of it, load the "
                                "copy."_s
                             << false;
    *row("load: other") << u"load"_s << Problem::Other << u"Operation not supported"_s
                        << u"Load failed"_s
                        << u"Could not load %1 (the system says: Operation not supported)."_s
                        << false;
    *row("load note: write-protected")
        << u"note"_s << Problem::None << u"Read-only file system"_s << u"Write-protected state"_s
        << u"%1 is write-protected, so Save cannot change it (the system says: Read-only file "
           "system). To save your changes, make it writable, or copy it to a folder of your own "
           "and load the copy."_s
        << false;
    *row("save: write-protected")
        << u"save"_s << Problem::WriteProtected << u"Operation not permitted"_s << u"Save failed"_s
        << u"Nothing was saved, because %1 is write-protected (the system says: Operation not "
           "permitted). To save anyway, make it writable, or copy it to a folder of your own and "
           "load the copy."_s
        << false;
    *row("save: write-protected, Windows")
        << u"save"_s << Problem::WriteProtected << u"Access is denied.\r\n"_s << u"Save failed"_s
        << u"Nothing was saved, because %1 is write-protected (the system says: Access is "
           "denied). To save anyway, make it writable, or copy it to a folder of your own and "
           "load the copy."_s
        << false;
    *row("save: missing") << u"save"_s << Problem::Missing << u"No such file or directory"_s
                          << u"Save failed"_s
                          << u"Nothing was saved, because %1 no longer exists. Your changes are "
                             "still here: put the state back under its name, then save again."_s
                          << true;
    *row("save: folder") << u"save"_s << Problem::Folder << u"Is a directory"_s << u"Save failed"_s
                         << u"Nothing was saved, because %1 is now a folder. Your changes are "
                            "still here: put the state back under its name, then save again."_s
                         << true;
    *row("save: not a file") << u"save"_s << Problem::NotAFile << QString() << u"Save failed"_s
                             << u"Nothing was saved, because %1 is no longer an ordinary file. "
                                "Your changes are still here: put the state back under its name, "
                                "then save again."_s
                             << true;
    *row("save: in use") << u"save"_s << Problem::InUse << u"Resource temporarily unavailable"_s
                         << u"Save failed"_s
                         << u"Nothing was saved, because another program is using %1. Your "
                            "changes are still here: save again once that program has let it "
                            "go."_s
                         << true;
    *row("save: in use, Windows")
        << u"save"_s << Problem::InUse
        << u"The process cannot access the file because it is being used by another process."_s
        << u"Save failed"_s
        << u"Nothing was saved, because another program is using %1. Your changes are still "
           "here: save again once that program has let it go."_s
        << true;
    *row("save: no room") << u"save"_s << Problem::NoRoom << u"Disk quota exceeded"_s
                          << u"Save failed"_s
                          << u"Nothing was saved, because the disk that holds %1 is full (the "
                             "system says: Disk quota exceeded). Your changes are still here: "
                             "make room on the disk, then save again."_s
                          << true;
    *row("save: kept changing") << u"save"_s << Problem::Changed << QString() << u"Save failed"_s
                                << u"Nothing was saved, because another program kept changing %1 "
                                   "meanwhile. Your changes are still here: save again once that "
                                   "program has finished with it."_s
                                << true;
    *row("save: other") << u"save"_s << Problem::Other << u"Input/output error"_s
                        << u"Save failed"_s
                        << u"Nothing was saved to %1 (the system says: Input/output error). Your "
                           "changes are still here, so you can save again."_s
                        << true;
    *row("save: may be damaged")
        << u"damaged"_s << Problem::Other << u"Input/output error"_s << u"Save failed"_s
        << u"Saving %1 failed partway, and the state may be damaged (the system says: "
           "Input/output error). Your changes are still here: save again, or put back a copy of "
           "the state."_s
        << true;
    *row("save: may be damaged, the state gone")
        << u"damaged"_s << Problem::Missing << u"No such file or directory"_s << u"Save failed"_s
        << u"Saving %1 failed partway, and the state may be damaged (the system says: No such "
           "file or directory). Your changes are still here: save again, or put back a copy of "
           "the state."_s
        << true;
    *row("saved, unconfirmed")
        << u"unconfirmed"_s << Problem::Other << u"Input/output error"_s << u"Save not confirmed"_s
        << u"Saved %1, but the system could not confirm that the new contents reached the disk "
           "(the system says: Input/output error)."_s
        << false;
    *row("saved, not read back")
        << u"unread"_s << Problem::Unreadable << u"Input/output error"_s << u"Read back failed"_s
        << u"Saved %1, but reading it back failed, so the window may not show what the state now "
           "holds (the system says: Input/output error). Load it again to see its values."_s
        << true;
    *row("saved, not read back, the state gone")
        << u"unread"_s << Problem::Missing << u"No such file or directory"_s
        << u"Read back failed"_s
        << u"Saved %1, but reading it back failed, so the window may not show what the state now "
           "holds (the system says: No such file or directory). Load it again to see its "
           "values."_s
        << true;
}

// The message names the path once, says what happened in its first sentence, with the
// system's words where they add to it, then what the player can do; it never speaks of how
// the save works.
void OutcomeMessagesTest::messagesSayWhatHappenedThenWhatToDoThenWhy()
{
    // The names given to QFETCH must match the column names above, and so must the types: a
    // mismatch shows up when the test runs, not when it is compiled.
    QFETCH(QString, step);
    QFETCH(Problem, problem);
    QFETCH(QString, reason);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QFETCH(bool, againHelps);

    // A new frame for each row, so an outcome set for one row cannot carry over to the next. The
    // chooser and the sink come from the fixture.
    OutcomeFrame frame(&m_chooser, &m_sink);
    if (step == u"load"_s)
        frame.loadGives = FileOutcome::failed(problem, reason);
    else if (step == u"note"_s)
        frame.loadGives = FileOutcome::done().withWriteProtectedNote(reason);
    else if (step == u"save"_s)
        frame.saveGives = FileOutcome::failed(problem, reason);
    else if (step == u"damaged"_s)
        frame.saveGives = FileOutcome::damaged(problem, reason);
    else if (step == u"unconfirmed"_s)
        frame.saveGives = FileOutcome::savedUnconfirmed(reason);
    else
        frame.saveGives = FileOutcome::savedThenReread(FileOutcome::failed(problem, reason));
    // The document never reads this file. The path matters for its text, which the message has to
    // quote.
    const QString file = path(u"one.zst"_s);
    // Only the load step makes openState return false. A state that loads with the write-protected
    // note counts as opened, although a message is shown for it.
    QVERIFY(frame.openState(file) == (step != u"load"_s));
    // The load and note steps have spoken by now. The others still have to save, and the load
    // before it must have been silent: otherwise its message would be the first text and the
    // checks below would judge the wrong one.
    if (step != u"load"_s && step != u"note"_s) {
        QVERIFY(m_sink.texts.isEmpty());
        frame.saveCommand();
    }

    // Comparing the whole list proves two things at once, the title and that there was exactly one
    // message.
    QCOMPARE(m_sink.titles, QStringList{title});
    const QString told = m_sink.texts.constFirst();
    // The message is expected to show the path between curly quotes and with the system's own
    // separators, so on Windows a path built with slashes appears with backslashes.
    const QString quoted = u"\u201c%1\u201d"_s.arg(QDir::toNativeSeparators(file));
    QCOMPARE(told, text.arg(quoted));
    // Counts the bare path, without its quotes, so that a second mention outside quotes would be
    // caught too.
    QCOMPARE(told.count(QDir::toNativeSeparators(file)), 1);
    // These words would tell the player about the workings of a save. They are looked for as parts
    // of words and in either case, over the whole message, including the path and the system's
    // words.
    for (const QString &word : {u"temporary"_s, u"mode"_s, u"attribute"_s, u"owner"_s})
        QVERIFY2(!told.contains(word, Qt::CaseInsensitive), qPrintable(told));
    // A row such as "load: folder" has againHelps false: loading a folder a second time ends the
    // same way, so the text must offer something else to do.
    if (!againHelps)
        QVERIFY2(!told.contains(u"again"_s), qPrintable(told));
    // A plain outcome is told, not asked about: nothing here may wait for an answer.
    QVERIFY(m_sink.questions.isEmpty());
}

// The messages are built here, while the rows are set up, and the test function only compares
// them. A new kind of note therefore needs a row and no new code.
void OutcomeMessagesTest::notesSayWhatTheStateIsAndWhatSaveDoes_data()
{
    using namespace OutcomeWords;
    QTest::addColumn<Message>("message");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("text"); // with %1 for the quoted path
    // Written with backslashes on purpose, as the expected text holds the same characters. Turning
    // separators into native ones leaves such a path alone on Linux and on Windows, so one
    // expected text serves both.
    const QString path = u"C:\\Games\\one.zst"_s;
    // The numbers are the length of the file and the end of the last value that is edited. Here
    // 18815 - 5000 = 13815 bytes are missing, but the text gives the two ends and leaves the
    // difference out.
    QTest::newRow("short") << shortStateNote(path, 5000, 18815) << u"Short save state"_s
                           << u"%1 is 5000 bytes long, but the values that this program edits run "
                              "to byte 18815, so those past its end show as 0. Save lengthens it "
                              "to 18815 bytes, filling what it lacked with those values."_s;
    // An empty file needs only the end of the values, as its own length is known to be 0.
    QTest::newRow("empty") << emptyStateNote(path, 18815) << u"Empty file"_s
                           << u"%1 is empty, so every value shows as 0. Save writes the values "
                              "shown into it, 18815 bytes in all."_s;
    // With an end of 0 there is no size worth giving, so the ", 18815 bytes in all" part is
    // dropped and the sentence closes after "into it".
    QTest::newRow("empty, for no fields") << emptyStateNote(path, 0) << u"Empty file"_s
                                          << u"%1 is empty, so every value shows as 0. Save "
                                             "writes the values shown into it."_s;
    // Here the file is never reached, yet the title is the same as for other failed loads. The
    // text offers a second way in, through the command line, which does not pass through the
    // dialog.
    QTest::newRow("a name the dialog cannot pass on")
        << nameNotKept(path) << u"Load failed"_s
        << u"Could not load %1, because the open dialog cannot pass its name on unchanged. Give "
           "the file a name of plain letters and digits, then load it again; or, in a terminal, "
           "type the program's name and then the file's."_s;
}

void OutcomeMessagesTest::notesSayWhatTheStateIsAndWhatSaveDoes()
{
    QFETCH(OutcomeWords::Message, message);
    QFETCH(QString, title);
    QFETCH(QString, text);
    QCOMPARE(message.title, title);
    // The quoted path is written out in full here and not computed, so the quotes and separators
    // are checked against fixed characters.
    QCOMPARE(message.text, text.arg(u"\u201cC:\\Games\\one.zst\u201d"_s));
}

// Goes through loadCommand and saveCommand, with the chooser supplying the path, where the table
// above calls openState directly. It checks the parts of the text that matter most and leaves the
// exact wording to the table.
void OutcomeMessagesTest::frameSaysASaveThatCannotBeReadBackWasSaved()
{
    ScriptedChooser chooser;
    CollectingSink sink;
    RereadFailingFrame frame(&chooser, &sink);
    // The answer has to be in place before loadCommand, which takes its path from the chooser.
    chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    frame.saveCommand();
    // One title for two commands: the load said nothing and the save spoke once.
    QCOMPARE(sink.titles, QStringList{u"Read back failed"_s});
    // value(0) gives an empty string when the list is empty, so a missing text fails the next
    // check with a message and does not stop the program.
    const QString text = sink.texts.value(0);
    // The sentence must open with the good news. A player who reads "failed" first could believe
    // that the changes were lost and save again for nothing.
    QVERIFY2(text.startsWith(
                 u"Saved \u201c%1\u201d"_s.arg(QDir::toNativeSeparators(path(u"one.zst"_s)))),
             qPrintable(text));
    QVERIFY2(text.contains(u"Input/output error"_s), qPrintable(text));
    QVERIFY2(!text.contains(u"Could not save"_s), qPrintable(text));
}

void OutcomeMessagesTest::questionBoxCancelsUnlessSaveAnywayIsChosen_data()
{
    QTest::addColumn<int>("key"); // 0: click Save anyway
    QTest::addColumn<bool>("goesOn");
    // Return and the keypad's Enter are two different keys to Qt, so each has a row. Both press
    // the default button, which must be Cancel.
    QTest::newRow("Return") << int(Qt::Key_Return) << false;
    QTest::newRow("Enter") << int(Qt::Key_Enter) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    // A deliberate click is the only row that goes on.
    QTest::newRow("Save anyway clicked") << 0 << true;
}

// Shown, not run, so that nothing waits for a person.
void OutcomeMessagesTest::questionBoxCancelsUnlessSaveAnywayIsChosen()
{
    QFETCH(int, key);
    QFETCH(bool, goesOn);
    QMessageBox box;
    // Fills the box and returns the button that goes on. The box owns that button, so the pointer
    // is good only as long as the box is.
    QAbstractButton *goOn = BoxMessageSink::prepareQuestion(
        box, u"State changed on disk"_s, u"Saving now writes…"_s, u"Save anyway"_s);
    QCOMPARE(box.buttons().size(), 2);
    // The plain words went in, and the button shows them with a keyboard shortcut on their first
    // letter, which the & marks.
    QCOMPARE(goOn->text(), u"&Save anyway"_s);
    QCOMPARE(box.buttonRole(goOn), QMessageBox::AcceptRole);
    QAbstractButton *cancel = box.button(QMessageBox::Cancel);
    QVERIFY(cancel);
    // defaultButton returns a QPushButton pointer. The cast brings it to the type of cancel,
    // because QCOMPARE wants both sides alike.
    QCOMPARE(static_cast<QAbstractButton *>(box.defaultButton()), cancel);
    // The escape button is also what closing the window counts as, so that way out cancels too.
    QCOMPARE(box.escapeButton(), cancel);
    QCOMPARE(box.windowTitle(), u"State changed on disk"_s);

    box.show();
    // Keys and clicks sent before the window is on the screen may go nowhere, so the test waits
    // for it.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (key)
        QTest::keyClick(&box, Qt::Key(key));
    else
        QTest::mouseClick(goOn, Qt::LeftButton);
    // Keeps the event loop turning until the box has closed, and fails when it has not done so
    // within the time limit.
    QTRY_VERIFY(!box.isVisible());
    // The two comparisons belong together. If the box closed with no button recorded, both left
    // sides would be false, and since exactly one right side is true, one of them would fail.
    QCOMPARE(box.clickedButton() == goOn, goesOn);
    QCOMPARE(box.clickedButton() == cancel, !goesOn);
}

// Supplies main, with an application object that the widgets need. The moc file is included below
// it because a class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(OutcomeMessagesTest)
#include "tst_outcomemessages.moc"
