/*
 * Puts a probe window into a state with or without unsaved edits, lets that state go by one of
 * five ways, and checks the question asked, the window and the files on disk. A test of edits
 * loads one.zst through the scripted chooser, changes the held bytes and queues answers in the
 * sink before the action that will ask for them. Where the way varies, take() performs it and the
 * data rows say what should follow. The last test presses keys on the message box itself, without
 * a probe window.
 */
#include "framefolder.h"
#include "messagesink.h"
#include "outcomewords.h"
#include "probeframe.h"
#include "startup.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QMimeData>
#include <QTest>
#include <QUrl>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace TestSupport;
using Answer = MessageSink::SaveAnswer;

namespace {

// Each way by which a window's edits may go.
enum class Way { Exit, CloseButton, Load, Drop, Logout };

} // namespace

// Makes Way known to Qt's metatype system, through which QTest stores its data columns. The macro
// specialises a Qt template, so it stands at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(Way)

class UnsavedEditsTest : public QObject, private FrameFolder
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    // QTest runs this before each data row too. The tests compare the sink's counts with fixed
    // numbers, such as one save question, so every row has to start from zero.
    void init() { startAfresh(); }
    void editsAreAskedAboutBeforeTheyGo_data();
    void editsAreAskedAboutBeforeTheyGo();
    void nothingUnsavedGoesAtOnce_data();
    void nothingUnsavedGoesAtOnce();
    void windowStaysWhereItsSaveDoesNotLand_data();
    void windowStaysWhereItsSaveDoesNotLand();
    void logoutThatNobodyCanAnswerLetsEditsGo();
    void questionSavesOnEnterAndCancelsOnEscape_data();
    void questionSavesOnEnterAndCancelsOnEscape();

private:
    // Takes the way; whether the window then let its state go: closed, the other state
    // loaded, or the session allowed to end.
    bool take(ProbeFrame &frame, Way way);
};

// The frame must already be shown: a hidden one has no visible state to lose, so Exit would report
// success at once, and windowHandle() may still be null. Load and Drop both offer two.zs1, so true
// there means that it has become the current file.
bool UnsavedEditsTest::take(ProbeFrame &frame, Way way)
{
    switch (way) {
    case Way::Exit:
        // The action is looked up by its object name; if that changes, findChild() returns null
        // and the test crashes here instead of failing a check.
        frame.findChild<QAction *>(u"mnuFileExit"_s)->trigger();
        return !frame.isVisible();
    case Way::CloseButton:
        // As the window system delivers the title bar's close button and Alt+F4.
        frame.windowHandle()->close();
        return !frame.isVisible();
    case Way::Load:
        m_chooser.answers = {path(u"two.zs1"_s)};
        frame.loadCommand();
        break;
    case Way::Drop: {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path(u"two.zs1"_s))});
        // Both counts are taken before the drop, and the wait looks for growth, since a state
        // loaded earlier has already made the list of loads non-empty. A cancelled question brings
        // no load, so the count of questions has to be able to end the wait as well.
        const int asked = m_sink.saveQuestions;
        const qsizetype loads = frame.loaded.size();
        dropOnto(&frame, &data);
        // The drop loads once it is over.
        if (!QTest::qWaitFor(
                [&] { return frame.loaded.size() > loads || m_sink.saveQuestions > asked; }))
            return false;
        break;
    }
    case Way::Logout:
        // True says that the user may be asked; the test of a logout that nobody can answer passes
        // false.
        return frame.mayEndSession(true);
    }
    // Reached by Load and Drop alone, as the other ways have returned. After Cancel the current
    // file is still one.zst, which gives false.
    return frame.currentFile() == path(u"two.zs1"_s);
}

void UnsavedEditsTest::editsAreAskedAboutBeforeTheyGo_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("goes");
    QTest::addColumn<QByteArray>("file"); // what the state holds afterwards
    const struct
    {
        const char *name;
        Way way;
    } ways[] = {{"Exit", Way::Exit},
                {"close button", Way::CloseButton},
                {"Load", Way::Load},
                {"drop", Way::Drop},
                {"logout", Way::Logout}};
    for (const auto &way : ways) {
        // The held ABCD replaces the first four bytes of 1111rest and the remainder stays, hence
        // ABCDrest. Discard and Cancel leave the file as it was; they differ in whether the state
        // goes.
        QTest::addRow("%s, Save", way.name)
            << way.way << Answer::Save << true << asState("ABCDrest");
        QTest::addRow("%s, Discard", way.name)
            << way.way << Answer::Discard << true << asState("1111rest");
        QTest::addRow("%s, Cancel", way.name)
            << way.way << Answer::Cancel << false << asState("1111rest");
    }
}

void UnsavedEditsTest::editsAreAskedAboutBeforeTheyGo()
{
    QFETCH(Way, way);
    QFETCH(Answer, answer);
    QFETCH(bool, goes);
    QFETCH(QByteArray, file);
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // Setting the held bytes after the load stands for an edit: they now differ from the 1111 that
    // one.zst holds.
    frame.held = "ABCD";
    m_sink.saveAnswers = {answer};

    QCOMPARE(take(frame, way), goes);
    QCOMPARE(m_sink.saveQuestions, 1);
    // The question shows the path with the platform's own separators, so on Windows the expected
    // text needs backslashes.
    const QString shown = QDir::toNativeSeparators(path(u"one.zst"_s));
    QCOMPARE(m_sink.questionTitles, QStringList{u"Unsaved changes"_s});
    QCOMPARE(m_sink.questions.constFirst(),
             u"Your changes to \u201c%1\u201d have not been saved. Save them first?"_s.arg(shown));
    QCOMPARE(readFile(path(u"one.zst"_s)), file);
    // Load and Drop must save the edits to the old state before they switch. A save made after the
    // switch would leave ABCDrest here.
    QCOMPARE(readFile(path(u"two.zs1"_s)), asState("2222rest"));
    QVERIFY(m_sink.texts.isEmpty());
    if (!goes) {
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
        QCOMPARE(frame.held, QByteArray("ABCD"));
    }
    // The windows that an ending session then closes close without a second question.
    if (way == Way::Logout && goes) {
        // After Discard the edits are still unsaved when the window closes, so the answer given at
        // logout has to hold for the close too.
        QVERIFY(frame.close());
        QCOMPARE(m_sink.saveQuestions, 1);
    }
}

void UnsavedEditsTest::nothingUnsavedGoesAtOnce_data()
{
    QTest::addColumn<Way>("way");
    QTest::addColumn<bool>("loads");
    for (const auto &[name, way] :
         {std::pair{"Exit", Way::Exit}, std::pair{"close button", Way::CloseButton},
          std::pair{"Load", Way::Load}, std::pair{"drop", Way::Drop},
          std::pair{"logout", Way::Logout}}) {
        // Five ways with two starting points make ten rows. Without a load there is no file that
        // typed text could belong to, so it does not count as an edit.
        QTest::addRow("%s, no state loaded", name) << way << false;
        QTest::addRow("%s, as loaded", name) << way << true;
    }
}

void UnsavedEditsTest::nothingUnsavedGoesAtOnce()
{
    QFETCH(Way, way);
    QFETCH(bool, loads);
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    if (loads) {
        m_chooser.answers = {path(u"one.zst"_s)};
        frame.loadCommand();
    } else {
        // Typed into the boxes before any load: nothing of a state.
        frame.held = "typed before any load";
    }
    QVERIFY(take(frame, way));
    QCOMPARE(m_sink.saveQuestions, 0);
    QVERIFY(m_sink.texts.isEmpty());
    // Checked in both cases: neither the typed text nor an unchanged state may be written to
    // one.zst on the way out.
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
}

void UnsavedEditsTest::windowStaysWhereItsSaveDoesNotLand_data()
{
    QTest::addColumn<bool>("changedOnDisk"); // else the state became a folder
    QTest::newRow("the save's own question cancelled") << true;
    QTest::newRow("the save failed") << false;
}

void UnsavedEditsTest::windowStaysWhereItsSaveDoesNotLand()
{
    QFETCH(bool, changedOnDisk);
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    frame.held = "ABCD";
    if (changedOnDisk) {
        // The file now differs from the 1111rest that was loaded, so the save stops to ask a
        // question of its own.
        writeFile(path(u"one.zst"_s), asState("9999rest"));
    } else {
        // A folder takes the state's name, so the save cannot write a file there. The file has to
        // go first, since mkdir() fails while the name is in use.
        QVERIFY(QFile::remove(path(u"one.zst"_s)));
        QVERIFY(QDir(m_dir->path()).mkdir(u"one.zst"_s));
    }
    // Two queues serve two questions: this one answers whether to save the edits, and the false
    // below refuses the save's own question about the changed file.
    m_sink.saveAnswers = {Answer::Save};
    m_sink.answers = {false};

    frame.findChild<QAction *>(u"mnuFileExit"_s)->trigger();
    QVERIFY(frame.isVisible());
    QCOMPARE(frame.held, QByteArray("ABCD"));
    QCOMPARE(m_sink.saveQuestions, 1);
    if (changedOnDisk) {
        // The sink lists both questions by title but counts just the one about edits in
        // saveQuestions, which is why that count stays at one above.
        QCOMPARE(m_sink.questionTitles.last(), u"State changed on disk"_s);
        QCOMPARE(readFile(path(u"one.zst"_s)), asState("9999rest"));
    } else {
        QCOMPARE(m_sink.titles, QStringList{u"Save failed"_s});
    }
}

// A session manager that allows no question ends the program as a signal would.
void UnsavedEditsTest::logoutThatNobodyCanAnswerLetsEditsGo()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    frame.held = "ABCD";
    QVERIFY(frame.mayEndSession(false));
    // Once the session has been allowed to end, closing asks nothing either, and the edits are
    // dropped with the file untouched.
    QVERIFY(frame.close());
    QCOMPARE(m_sink.saveQuestions, 0);
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
}

void UnsavedEditsTest::questionSavesOnEnterAndCancelsOnEscape_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<QMessageBox::StandardButton>("chosen");
    QTest::newRow("Return") << int(Qt::Key_Return) << QMessageBox::Save;
    // Qt reports the main Return key and the keypad's Enter as different keys, so each has a row.
    QTest::newRow("Enter") << int(Qt::Key_Enter) << QMessageBox::Save;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << QMessageBox::Cancel;
}

// Shown, not run, so that nothing waits for a person.
void UnsavedEditsTest::questionSavesOnEnterAndCancelsOnEscape()
{
    QFETCH(int, key);
    QFETCH(QMessageBox::StandardButton, chosen);
    QMessageBox box;
    const OutcomeWords::Message question = OutcomeWords::unsavedEditsQuestion(u"one.zst"_s);
    BoxMessageSink::prepareSaveQuestion(box, question.title, question.text);
    QCOMPARE(box.standardButtons(), QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    QCOMPARE(box.windowTitle(), u"Unsaved changes"_s);

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QTest::keyClick(&box, Qt::Key(key));
    // The check is retried while events are processed, so the box need not be hidden the moment
    // the key click returns.
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.clickedButton(), box.button(chosen));
}

QTEST_MAIN(UnsavedEditsTest)
#include "tst_unsavededits.moc"
