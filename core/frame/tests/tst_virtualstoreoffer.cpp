/*
 * Checks that a state with a VirtualStore copy is offered to the player, and that the chosen file
 * is loaded unless the copy is plainly taken. The choice is tested at three levels: stateToLoad
 * with paths and scripted answers, the message box with real keys and clicks, and, on Windows, a
 * frame that loads and saves files in a temporary folder. Answers are put into the sink before the
 * call that may ask for them.
 */
#include "messagesink.h"
#include "probeframe.h"
#include "statepath.h"
#include "testsupport.h"
#include "virtualstoreoffer.h"

#include <QAbstractButton>
#include <QDir>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>

using namespace Qt::StringLiterals;

// The offer of a state's VirtualStore copy at Load, asked through the sink, so that no test
// waits for a person.
class VirtualStoreOfferTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void offerIsAskedOnlyWhereThereIsACopy_data();
    void offerIsAskedOnlyWhereThereIsACopy();
    void offerBoxKeepsTheChosenFileUnlessTheCopyIsTaken_data();
    void offerBoxKeepsTheChosenFileUnlessTheCopyIsTaken();
    void loadUnderProgramFilesOffersTheCopy_data();
    void loadUnderProgramFilesOffersTheCopy();
};

void VirtualStoreOfferTest::offerIsAskedOnlyWhereThereIsACopy_data()
{
    // Empty when there is no copy, and that alone must keep the question from being asked.
    QTest::addColumn<QByteArray>("copy");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QByteArray>("loads");
    QTest::addColumn<bool>("asked");
    const QByteArray chosen = StatePath::fromText(u"/programs/Emu/game.zs1"_s);
    const QByteArray copy = StatePath::fromText(u"/local/VirtualStore/programs/Emu/game.zs1"_s);
    // The answer held ready would take a copy. The chosen file still loads, so the answer was not
    // used.
    QTest::newRow("no copy: nothing asked") << QByteArray() << QList<bool>{true} << chosen << false;
    QTest::newRow("copy taken") << copy << QList<bool>{true} << copy << true;
    QTest::newRow("copy declined") << copy << QList<bool>{false} << chosen << true;
    // An empty list leaves the question without an answer, which must count as keeping the chosen
    // file.
    QTest::newRow("no answer: the chosen file") << copy << QList<bool>{} << chosen << true;
}

void VirtualStoreOfferTest::offerIsAskedOnlyWhereThereIsACopy()
{
    QFETCH(QByteArray, copy);
    QFETCH(QList<bool>, answers);
    QFETCH(QByteArray, loads);
    QFETCH(bool, asked);
    const QByteArray chosen = StatePath::fromText(u"/programs/Emu/game.zs1"_s);
    CollectingSink sink;
    sink.answers = answers;

    QCOMPARE(VirtualStoreOffer::stateToLoad(nullptr, &sink, chosen, copy), loads);
    QCOMPARE(sink.questions.size(), asked ? 1 : 0);
    // The offer is a question, so it must not turn up among the plain messages.
    QVERIFY(sink.texts.isEmpty());
    // With no question asked the list is empty, and taking its first entry below would be an
    // error.
    if (!asked)
        return;
    const QString text = sink.questions.constFirst();
    // Each path once, as the system writes it, and the answers name what they open.
    const QString shownChosen = QDir::toNativeSeparators(StatePath::toText(chosen));
    const QString shownCopy = QDir::toNativeSeparators(StatePath::toText(copy));
    // The quotes are part of what is counted. The chosen path, /programs/Emu/game.zs1, is also the
    // tail of the copy's path, so without the opening quote it would be found twice.
    QCOMPARE(text.count(u'\u201c' + shownChosen + u'\u201d'), 1);
    QCOMPARE(text.count(u'\u201c' + shownCopy + u'\u201d'), 1);
    QVERIFY2(text.contains(u"VirtualStore"_s) || text.contains(u"copy"_s), qPrintable(text));
    QCOMPARE(sink.goOnAnswers, QStringList{u"Open the copy"_s});
    // The & in front of "chosen" puts that button's shortcut on the c, and the sink receives it
    // unaltered.
    QCOMPARE(sink.keepAnswers, QStringList{u"Open the &chosen file"_s});
}

void VirtualStoreOfferTest::offerBoxKeepsTheChosenFileUnlessTheCopyIsTaken_data()
{
    QTest::addColumn<int>("key"); // 0: a click on the copy's button
    QTest::addColumn<bool>("takesCopy");
    QTest::newRow("Enter") << int(Qt::Key_Return) << false;
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false;
    QTest::newRow("click on the copy's button") << 0 << true;
}

// Shown and not run, so the test sends the key or the click itself and nothing waits.
void VirtualStoreOfferTest::offerBoxKeepsTheChosenFileUnlessTheCopyIsTaken()
{
    QFETCH(int, key);
    QFETCH(bool, takesCopy);
    QMessageBox box;
    QAbstractButton *copy = BoxMessageSink::prepareOffer(
        box, u"Load"_s, u"Windows keeps…"_s, u"Open the copy"_s, u"Open the &chosen file"_s);
    QCOMPARE(box.buttons().size(), 2);
    // An answer without a shortcut gets one on its first letter, while the other answer, which
    // brings its own, keeps it where it is.
    QCOMPARE(copy->text(), u"&Open the copy"_s);
    // The order of the buttons is not fixed, so the one that is not the copy's is picked. This
    // relies on there being exactly two, as checked above.
    QAbstractButton *chosen = box.buttons().at(box.buttons().at(0) == copy ? 1 : 0);
    QCOMPARE(chosen->text(), u"Open the &chosen file"_s);
    // Enter and Escape both lead to the chosen file: it is the default button as well as the
    // escape button.
    QCOMPARE(static_cast<QAbstractButton *>(box.defaultButton()), chosen);
    QCOMPARE(box.escapeButton(), chosen);
    QCOMPARE(box.windowTitle(), u"Load"_s);

    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    if (key)
        QTest::keyClick(&box, Qt::Key(key));
    else
        QTest::mouseClick(copy, Qt::LeftButton);
    QTRY_VERIFY(!box.isVisible());
    QCOMPARE(box.clickedButton() == copy, takesCopy);
    // Checked along with the line above so that a box closed with no button recorded fails too.
    QCOMPARE(box.clickedButton() == chosen, !takesCopy);
}

void VirtualStoreOfferTest::loadUnderProgramFilesOffersTheCopy_data()
{
    QTest::addColumn<bool>("withCopy");
    QTest::addColumn<bool>("takesCopy");
    QTest::newRow("no copy: the chosen file, nothing asked") << false << false;
    QTest::newRow("copy taken: the copy loads and saves") << true << true;
    QTest::newRow("copy declined: the chosen file") << true << false;
}

// Windows alone keeps VirtualStore copies.
void VirtualStoreOfferTest::loadUnderProgramFilesOffersTheCopy()
{
#ifndef _WIN32
    QSKIP("Only Windows keeps VirtualStore copies.");
#else
    QFETCH(bool, withCopy);
    QFETCH(bool, takesCopy);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString programs = QDir::toNativeSeparators(dir.filePath(u"Program Files (x86)"_s));
    const QString local = QDir::toNativeSeparators(dir.filePath(u"Local"_s));
    const QString state = programs + u"\\Emu\\game.zs1"_s;
    // mid(3) drops the drive, such as "C:\", since VirtualStore repeats the rest of the path below
    // its own folder: C:\T\Program Files (x86)\Emu\game.zs1 becomes VirtualStore\T\Program Files
    // (x86)\Emu\game.zs1 under Local.
    const QString copy = local + u"\\VirtualStore\\"_s + state.mid(3);
    QVERIFY(QDir().mkpath(programs + u"\\Emu"_s));
    // The two files hold different contents, so what is loaded shows which one was opened.
    TestSupport::writeFile(state, TestSupport::asState("OLD!"));
    if (withCopy) {
        QVERIFY(QDir().mkpath(QFileInfo(copy).path()));
        TestSupport::writeFile(copy, TestSupport::asState("NEW!"));
    }
    // Makes the temporary folders stand in for the system's own. Both variables must be set before
    // the load, which looks for the copy.
    qputenv("ProgramFiles(x86)", programs.toUtf8());
    qputenv("LOCALAPPDATA", local.toUtf8());

    ScriptedChooser chooser;
    CollectingSink sink;
    sink.answers = {takesCopy};
    ProbeFrame frame(&chooser, &sink);
    chooser.answers = {state};
    frame.loadCommand();
    // Cleared before the first check, because a failing check leaves the function at once and
    // would let the variables reach later tests.
    qunsetenv("ProgramFiles(x86)");
    qunsetenv("LOCALAPPDATA");

    QCOMPARE(sink.questions.size(), withCopy ? 1 : 0);
    QVERIFY(sink.texts.isEmpty());
    const QString loaded = takesCopy ? copy : state;
    QCOMPARE(QDir::toNativeSeparators(frame.currentFile()), loaded);
    QCOMPARE(frame.held, QByteArray(takesCopy ? "NEW!" : "OLD!"));
    // The save must go to the file that was loaded, whichever it was.
    frame.held = "SAVE";
    frame.saveCommand();
    QCOMPARE(TestSupport::readFile(loaded), TestSupport::asState("SAVE"));
    // The file that was not loaded must keep its first contents, so that a save never changes
    // both.
    const QString other = takesCopy ? state : copy;
    if (withCopy)
        QCOMPARE(TestSupport::readFile(other), TestSupport::asState(takesCopy ? "OLD!" : "NEW!"));
#endif
}

QTEST_MAIN(VirtualStoreOfferTest)
#include "tst_virtualstoreoffer.moc"
