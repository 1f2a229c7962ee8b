/*
 * Runs a frame's load and save commands against real files and checks three things afterwards: the
 * bytes on disk, the messages and questions that the sink collected, and what the frame recorded.
 * A test first queues the chooser's answers, then loads, sets the four bytes in held as if the
 * player had edited them, and saves. The load comes first because a save writes to the file of the
 * last successful load and compares that file with what was loaded. Tests that need a conflict
 * change the file between the two commands. The write-protection test does its loading and saving
 * in a child process, with a chooser and sink of its own.
 */
#include "framefolder.h"
#include "probeframe.h"
#include "startup.h"
#include "statefile.h"
#include "statepath.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QTest>

#ifndef _WIN32
#include <grp.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;
using namespace TestSupport;

// What Load and Save do with the file that the open dialog chose, and what they ask and tell.
class FrameLoadSaveTest : public QObject, private FrameFolder
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    // Qt Test calls this before each test function and each data row, so a file that one row
    // rewrote or removed does not reach the next. The tests count on finding one.zst with
    // "1111rest" after the signature.
    void init() { startAfresh(); }
    void cancelledLoadChangesNothing();
    void loadThenSaveWritesTheChosenFile();
    void secondLoadMovesLaterSaves();
    void failedLoadIsReportedAndKeepsTheSaveTarget();
    void saveBeforeAnyLoadDoesNothing();
    void anEmptyNameLoadsNothing();
    void failedSaveIsReported();
    void saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk_data();
    void saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk();
    void fileThatIsNotAStateIsToldAndAskedAboutOnce_data();
    void fileThatIsNotAStateIsToldAndAskedAboutOnce();
    void emptyFileIsToldOnceAndSavedUnasked_data();
    void emptyFileIsToldOnceAndSavedUnasked();
    void writeProtectedStateIsToldAtLoadAndRefusedAtSave();
};

void FrameLoadSaveTest::cancelledLoadChangesNothing()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    // The answers are used in order, one for each time the dialog opens; nullopt stands for a
    // cancelled dialog.
    m_chooser.answers = {path(u"one.zst"_s), std::nullopt};
    frame.loadCommand();
    frame.loadCommand();
    QCOMPARE(m_chooser.uses, 2);
    // The chooser was used twice but only one path was loaded, so the cancelled round ended before
    // any load routine ran.
    QCOMPARE(frame.loaded, QStringList{path(u"one.zst"_s)});
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
    QVERIFY(m_sink.texts.isEmpty());
}

void FrameLoadSaveTest::loadThenSaveWritesTheChosenFile()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // The override cursor belongs to the whole application, so one left set after a command would
    // show over every window. It is null when none is set.
    QVERIFY(!QGuiApplication::overrideCursor());
    frame.held = "ABCD";
    // Going through the menu's action, found by its object name, also proves that the action is
    // connected to the save. The other tests call saveCommand directly.
    frame.findChild<QAction *>(u"mnuFileSave"_s)->trigger();
    // The probe owns only the first four bytes after the signature: "1111rest" becomes "ABCDrest",
    // and "rest" must survive.
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("ABCDrest"));
    QCOMPARE(m_chooser.uses, 1);
}

void FrameLoadSaveTest::secondLoadMovesLaterSaves()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s), path(u"two.zs1"_s)};
    frame.loadCommand();
    frame.loadCommand();
    // Read after the second load, this is the name that the second dialog opened with: the file of
    // the first load.
    QCOMPARE(m_chooser.lastOffered, path(u"one.zst"_s));
    frame.held = "XXXX";
    frame.saveCommand();
    // The first file keeps its "1111", so the save went to the file loaded last and not to both.
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
    QCOMPARE(readFile(path(u"two.zs1"_s)), asState("XXXXrest"));
}

void FrameLoadSaveTest::failedLoadIsReportedAndKeepsTheSaveTarget()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s), path(u"missing.zst"_s)};
    frame.loadCommand();
    frame.loadCommand();

    QCOMPARE(m_sink.texts.size(), 1);
    QVERIFY(m_sink.texts.first().contains(QDir::toNativeSeparators(path(u"missing.zst"_s))));
    // The message says that there is no such file; the system's own words for it, whichever
    // system runs, would only say it again.
    QVERIFY2(m_sink.texts.first().contains(u"there is no file of that name"_s),
             qPrintable(m_sink.texts.first()));
    QList<QByteArray> none;
    // The same missing file is read directly to get the reason in the words of the system that
    // runs the test, since a fixed text would differ between platforms. No spans are asked for,
    // because only the failure matters.
    const QString words =
        StateFile::readSpans(StatePath::fromText(path(u"missing.zst"_s)), {}, &none).reason();
    // Every string contains the empty string, so without this line an empty reason would make the
    // next check fail and blame the message.
    QVERIFY(!words.isEmpty());
    QVERIFY2(!m_sink.texts.first().contains(words), qPrintable(m_sink.texts.first()));
    QVERIFY(!QGuiApplication::overrideCursor());
    QVERIFY(!QFileInfo::exists(path(u"missing.zst"_s)));
    // The count and the held bytes are still those of the first load: the failed one neither ran
    // the step after loading nor cleared the values.
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
    QCOMPARE(frame.held, QByteArray("1111"));
    // The dialog still offers the name last chosen, though Save keeps its file.
    m_chooser.answers = {std::nullopt};
    // This load is cancelled; it runs only so that the chooser records the name it was offered.
    frame.loadCommand();
    QCOMPARE(m_chooser.lastOffered, path(u"missing.zst"_s));
}

void FrameLoadSaveTest::saveBeforeAnyLoadDoesNothing()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.held = "ZZZZ";
    frame.saveCommand();
    QVERIFY(frame.saved.isEmpty());
    QVERIFY(!QGuiApplication::overrideCursor());
    // The file lies in the test's folder but was never chosen, so a save without a load must not
    // find its way to it.
    QCOMPARE(readFile(path(u"one.zst"_s)), asState("1111rest"));
    QVERIFY(m_sink.texts.isEmpty());
}

// No routine is ever given an empty path: whatever hands the frame an empty name, nothing
// loads and nothing changes, as when the open dialog is cancelled.
void FrameLoadSaveTest::anEmptyNameLoadsNothing()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    // An empty name inside the optional is not a cancel, which would be nullopt. It reaches the
    // frame as a choice, and the frame has to turn it down itself.
    m_chooser.answers = {QString()};
    frame.loadCommand();
    QVERIFY(!frame.openState(QString()));
    QVERIFY(!frame.openNativeState(QByteArray()));
    QVERIFY(frame.loaded.isEmpty());
    QCOMPARE(frame.afterLoads, 0);
    QVERIFY(frame.currentFile().isEmpty());
    QVERIFY(m_sink.texts.isEmpty());

    // The second half starts with a file open: an empty name must now leave that file current, not
    // clear it.
    QVERIFY(frame.openState(path(u"one.zst"_s)));
    QVERIFY(!frame.openNativeState(QByteArray()));
    QCOMPARE(frame.loaded, QStringList{path(u"one.zst"_s)});
    QCOMPARE(frame.currentFile(), path(u"one.zst"_s));
    QVERIFY(m_sink.texts.isEmpty());
}

void FrameLoadSaveTest::failedSaveIsReported()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    // The file goes away between load and save. The save must report this and must not create the
    // file again, as the check after the message shows.
    QVERIFY(QFile::remove(path(u"one.zst"_s)));
    frame.saveCommand();
    QCOMPARE(m_sink.titles, QStringList{u"Save failed"_s});
    QVERIFY(m_sink.texts.first().contains(QDir::toNativeSeparators(path(u"one.zst"_s))));
    QVERIFY(!QFileInfo::exists(path(u"one.zst"_s)));
    QVERIFY(!QGuiApplication::overrideCursor());
}

void FrameLoadSaveTest::saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk_data()
{
    // Each row starts from a load of "1111rest" with "ABCD" then put in held, so a conflict means
    // that the first four bytes on disk are no longer "1111".
    QTest::addColumn<QByteArray>("meanwhile"); // the file as another program left it
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<bool>("asks");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("nothing changed")
        << asState("1111rest") << QList<bool>() << false << asState("ABCDrest");
    // The values on disk are still "1111", so nothing is asked, and the result keeps "REST". A
    // save that wrote back the whole file as it was loaded would bring back "rest".
    QTest::newRow("only another program's bytes changed")
        << asState("1111REST") << QList<bool>() << false << asState("ABCDREST");
    QTest::newRow("own bytes changed: Cancel writes nothing")
        << asState("9999rest") << QList<bool>{false} << true << asState("9999rest");
    QTest::newRow("own bytes changed: Save anyway writes the values shown")
        << asState("9999rest") << QList<bool>{true} << true << asState("ABCDrest");
    QTest::newRow("own and other bytes changed: Save anyway keeps the others")
        << asState("9999REST") << QList<bool>{true} << true << asState("ABCDREST");
}

void FrameLoadSaveTest::saveAsksBeforeOverwritingItsOwnValuesChangedOnDisk()
{
    QFETCH(QByteArray, meanwhile);
    QFETCH(QList<bool>, answers);
    QFETCH(bool, asks);
    QFETCH(QByteArray, saved);

    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"one.zst"_s)};
    frame.loadCommand();
    frame.held = "ABCD";
    // The order matters: the file changes after the load, so the frame still compares with "1111"
    // while the disk may hold "9999".
    writeFile(path(u"one.zst"_s), meanwhile);
    m_sink.answers = answers;
    frame.saveCommand();

    QCOMPARE(readFile(path(u"one.zst"_s)), saved);
    QVERIFY2(m_sink.texts.isEmpty(), qPrintable(m_sink.texts.join(u'\n')));
    QVERIFY(!QGuiApplication::overrideCursor());
    // For an empty list value(0) gives false, so rows without answers need no case of their own.
    const bool savedAnyway = asks && answers.value(0);
    // The first attempt compares the disk with what was loaded. Only after a yes does a second
    // attempt follow, without a check, since a checked one would meet the same difference again.
    QCOMPARE(frame.checks, savedAnyway ? (QList<SaveCheck>{SaveCheck::AgainstLoad, SaveCheck::None})
                                       : QList<SaveCheck>{SaveCheck::AgainstLoad});
    if (!asks) {
        QVERIFY(m_sink.questions.isEmpty());
        return;
    }
    const QString shown = QDir::toNativeSeparators(path(u"one.zst"_s));
    QCOMPARE(m_sink.questionTitles, QStringList{u"State changed on disk"_s});
    QCOMPARE(m_sink.goOnAnswers, QStringList{u"Save anyway"_s});
    QCOMPARE(m_sink.questions.constFirst(),
             u"The probe's bytes in \u201c%1\u201d have changed on disk since it was loaded "
             "(perhaps the emulator saved it). Saving now writes the values shown over the newer "
             "ones."_s.arg(shown));

    // What a later save compares with is what this one left: no question without a change.
    m_sink.questions.clear();
    // New values alone are no reason to ask. After Save anyway the disk holds the "ABCD" that was
    // just written, so "EFGH" goes in without a question. After Cancel it still holds "9999"
    // against the loaded "1111", so the question comes back.
    frame.held = "EFGH";
    frame.saveCommand();
    QVERIFY(m_sink.questions.isEmpty() == savedAnyway);
}

void FrameLoadSaveTest::fileThatIsNotAStateIsToldAndAskedAboutOnce_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<int>("saves");
    QTest::addColumn<int>("questions");
    QTest::addColumn<QByteArray>("saved");

    // A Zstandard archive's first bytes, where a state has its signature.
    const QByteArray archive = QByteArray("\x28\xb5\x2f\xfd", 4) + QByteArray(17, 'z');
    // The archive's head is 4 + 17 = 21 bytes, as long as what precedes the values in a state, so
    // the probe still finds "1111" in its place. The saves write "SAV1", then "SAV2", so the digit
    // left on disk tells which save came last.
    QTest::newRow("a state: no word and no question")
        << asState("1111rest") << QList<bool>() << 2 << 0 << asState("SAV2rest");
    QTest::newRow("Cancel writes nothing")
        << archive + "1111rest" << QList<bool>{false} << 1 << 1 << archive + "1111rest";
    QTest::newRow("Save anyway, then later saves ask no more")
        << archive + "1111rest" << QList<bool>{true} << 2 << 1 << archive + "SAV2rest";
    // The first save is refused and writes nothing; the second asks again, gets its yes and writes
    // "SAV2". A Cancel is therefore not remembered as an answer for the file.
    QTest::newRow("Cancel, then the next save asks again")
        << archive + "1111rest" << QList<bool>{false, true} << 2 << 2 << archive + "SAV2rest";
    // Twenty bytes of the signature and a "!" keep the values in place while the last byte
    // differs, so a comparison of only the beginning would wrongly take this for a state.
    QTest::newRow("the signature cut short")
        << StateFile::Signature.first(20).toByteArray() + "!1111rest" << QList<bool>{false} << 1
        << 1 << StateFile::Signature.first(20).toByteArray() + "!1111rest";
}

void FrameLoadSaveTest::fileThatIsNotAStateIsToldAndAskedAboutOnce()
{
    QFETCH(QByteArray, contents);
    QFETCH(QList<bool>, answers);
    QFETCH(int, saves);
    QFETCH(int, questions);
    QFETCH(QByteArray, saved);

    writeFile(path(u"game.zst"_s), contents);
    ProbeFrame frame(&m_chooser, &m_sink);
    m_chooser.answers = {path(u"game.zst"_s)};
    frame.loadCommand();
    // The file is loaded in spite of the note: its values are shown, and only the save is held
    // back by a question.
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(frame.held, QByteArray("1111"));
    const QString quoted = u"\u201c%1\u201d"_s.arg(QDir::toNativeSeparators(path(u"game.zst"_s)));
    if (questions == 0) {
        QVERIFY(m_sink.titles.isEmpty());
    } else {
        QCOMPARE(m_sink.titles, QStringList{u"Not a save state"_s});
        QCOMPARE(m_sink.texts.constFirst().count(quoted), 1);
        QVERIFY2(m_sink.texts.constFirst().contains(u"does not begin as every save state does"_s),
                 qPrintable(m_sink.texts.constFirst()));
    }

    m_sink.answers = answers;
    for (int i = 1; i <= saves; ++i) {
        frame.held = "SAV" + QByteArray::number(i);
        frame.saveCommand();
    }
    QCOMPARE(readFile(path(u"game.zst"_s)), saved);
    QCOMPARE(m_sink.questions.size(), questions);
    for (qsizetype i = 0; i < m_sink.questions.size(); ++i) {
        QCOMPARE(m_sink.questionTitles.at(i), u"Not a save state"_s);
        QCOMPARE(m_sink.goOnAnswers.at(i), u"Save anyway"_s);
        QCOMPARE(m_sink.questions.at(i).count(quoted), 1);
    }
    // Counted again after the saves: the note from the load is still the only one, so saving asks
    // but does not tell a second time.
    QCOMPARE(m_sink.titles.size(), questions == 0 ? 0 : 1);
}

void FrameLoadSaveTest::emptyFileIsToldOnceAndSavedUnasked_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<QStringList>("notes");     // the titles told at the load
    QTest::addColumn<QStringList>("questions"); // the titles asked at the save, answered "go on"
    QTest::newRow("empty") << QByteArray() << QStringList{u"Empty file"_s} << QStringList();
    // Not a state, and short: both are told, and the save asks, as the rules say.
    QTest::newRow("one byte") << QByteArray("x")
                              << QStringList{u"Not a save state"_s, u"Short save state"_s}
                              << QStringList{u"Not a save state"_s};
    // The signature alone makes it a state, so the save has nothing to ask, though the values lie
    // past the file's end.
    QTest::newRow("a state, short") << StateFile::Signature.toByteArray()
                                    << QStringList{u"Short save state"_s} << QStringList();
}

// An empty file is told once, as empty: that it does not begin as a state, and that its
// values lie past its end, are what being empty means. Its save asks nothing, since nothing
// in it can be damaged.
void FrameLoadSaveTest::emptyFileIsToldOnceAndSavedUnasked()
{
    QFETCH(QByteArray, contents);
    QFETCH(QStringList, notes);
    QFETCH(QStringList, questions);
    writeFile(path(u"game.zst"_s), contents);
    // The values end at End, which is 25 by the message below, so none of the rows' files reaches
    // far enough to hold them.
    ProbeFrame frame(&m_chooser, &m_sink, ProbeFrame::End);
    m_chooser.answers = {path(u"game.zst"_s)};
    frame.loadCommand();
    QCOMPARE(frame.afterLoads, 1);
    QCOMPARE(m_sink.titles, notes);
    if (contents.isEmpty()) {
        QCOMPARE(
            m_sink.texts.constFirst(),
            u"\u201c%1\u201d is empty, so every value shows as 0. Save writes the values "
            "shown into it, 25 bytes in all."_s.arg(QDir::toNativeSeparators(path(u"game.zst"_s))));
    }

    // One yes is ready for the row that asks; in the other rows a question would show up in
    // questionTitles.
    m_sink.answers = {true};
    frame.held = "SAV1";
    QVERIFY(frame.saveCommand());
    QCOMPARE(m_sink.questionTitles, questions);
    QCOMPARE(m_sink.titles, notes);
    const QByteArray now = readFile(path(u"game.zst"_s));
    // The save lengthens the file to exactly the end of the values: 21 bytes before them and the
    // four of "SAV1" make 25.
    QCOMPARE(now.size(), ProbeFrame::End);
    QCOMPARE(now.sliced(ProbeFrame::At), QByteArray("SAV1"));
}

// Root writes through mode bits, so the player who meets them is nobody, in a child.
void FrameLoadSaveTest::writeProtectedStateIsToldAtLoadAndRefusedAtSave()
{
#ifdef _WIN32
    QSKIP("POSIX users and mode bits; Windows' read-only attribute is tst_windowssave's.");
#else
    const QString file = path(u"locked.zst"_s);
    writeFile(file, asState("1111rest"));
    // To the child, once it is nobody, the folder's "other" bits apply: execute to reach the file
    // and read to list the folder, but no write. The file itself loses its write bit for everyone,
    // its owner included.
    QVERIFY(QFile::setPermissions(m_dir->path(), QFile::ReadOwner | QFile::WriteOwner |
                                                     QFile::ExeOwner | QFile::ReadOther |
                                                     QFile::ExeOther));
    QVERIFY(QFile::setPermissions(file, QFile::ReadOwner | QFile::ReadOther));

    // Qt Test's check macros return without a value and would record their failure in the child,
    // where the parent cannot see it. So each check returns a number of its own, and the
    // comparison after the child ends shows which one failed.
    const int code = exitCodeInChild([&] {
        // Groups and group id are given up before the user id, because a process that is no longer
        // root may not change them. A run that did not start as root keeps its user, whom the
        // missing write bit stops already.
        if (::getuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
             ::setresuid(65534, 65534, 65534) != 0))
            return 10;
        ScriptedChooser chooser;
        CollectingSink sink;
        ProbeFrame frame(&chooser, &sink);
        chooser.answers = {file};
        frame.loadCommand();
        if (frame.afterLoads != 1 || frame.held != "1111")
            return 11;
        const QString quoted = u"\u201c%1\u201d"_s.arg(QDir::toNativeSeparators(file));
        if (sink.titles != QStringList{u"Write-protected state"_s})
            return 12;
        const QString note = sink.texts.constFirst();
        if (!note.startsWith(quoted + u" is write-protected, so Save cannot change it (the "
                                      "system says: Permission denied)."_s) ||
            !note.contains(u"make it writable, or copy it to a folder of your own"_s) ||
            note.count(quoted) != 1)
            return 13;
        frame.held = "ABCD";
        frame.saveCommand();
        if (sink.titles != QStringList{u"Write-protected state"_s, u"Save failed"_s})
            return 14;
        const QString refusal = sink.texts.at(1);
        // The refusal names the cause and the ways out, and must not contain "again", since
        // repeating the save cannot succeed while the file is protected.
        if (!refusal.startsWith(
                u"Nothing was saved, because %1 is write-protected (the system says: Permission "
                "denied)."_s.arg(quoted)) ||
            !refusal.contains(u"make it writable, or copy it to a folder of your own"_s) ||
            refusal.contains(u"again"_s))
            return 15;
        return sink.questions.isEmpty() ? 0 : 16;
    });
    QCOMPARE(code, 0);
    QCOMPARE(readFile(file), asState("1111rest"));
    // Hidden and system files are listed too, so that a temporary file left behind by the refused
    // save would show.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden | QDir::System),
             (QStringList{u"locked.zst"_s, u"one.zst"_s, u"two.zs1"_s}));
#endif
}

// The class has Q_OBJECT and is defined in this source, so moc's output is included after it;
// without that its meta-object code would be missing at the link.
QTEST_MAIN(FrameLoadSaveTest)
#include "tst_frameloadsave.moc"
