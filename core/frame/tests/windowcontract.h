#pragma once

#include "testsupport.h"

#include <QDir>
#include <QStringList>
#include <QTest>

#include <functional>

// The checks that every program's window keeps, each given the program's own window and what
// the player sees of it.
namespace WindowContract {

// What the player sees of a window, to compare before and after.
using Seen = std::function<QStringList()>;

// A load that fails (a missing file, a folder, a path through a file) tells it once, in a
// message that names the path, and leaves the window as it was: its values, what it shows,
// which controls take edits, and the state it saves to. Each load is answered Discard where
// it asks about unsaved edits.
template <typename Window>
void verifyFailedLoadsKeepTheWindow(WindowUnderTest<Window> &ui, const Seen &seen)
{
    const QStringList before = seen();
    const QString file = ui.window->currentFile();
    qsizetype told = ui.sink.texts.size();
    for (const QString &bad :
         {QStringLiteral("missing.zst"), QStringLiteral("."), QStringLiteral("game.zst/inner")}) {
        ui.sink.saveAnswers = {MessageSink::SaveAnswer::Discard};
        ui.load(bad);
        QCOMPARE(ui.sink.texts.size(), ++told);
        QVERIFY2(ui.sink.texts.constLast().contains(QDir::toNativeSeparators(ui.path(bad))),
                 qPrintable(ui.sink.texts.constLast()));
        QCOMPARE(seen(), before);
        QCOMPARE(ui.window->currentFile(), file);
    }
}

// A state shorter than the program's values, as the program tells it once it has loaded.
struct ShortState
{
    qsizetype length;   // of the state, as the message gives it
    qsizetype lastByte; // of the program's values, as the game lays them out
    qsizetype end;      // of the program's own table
};

// Told once, in full, as it loads; Save lengthens it to the program's last value, and a load of
// it then tells nothing.
template <typename Pad> void verifyShortStateIsTold(const QString &state, const ShortState &row)
{
    const qsizetype header = TestSupport::asState({}).size();
    TestSupport::writeFile(state, TestSupport::asState(QByteArray(row.length - header, '\x01')));
    Pad pad(state);
    QCOMPARE(pad.sink.titles, QStringList{QStringLiteral("Short save state")});
    QCOMPARE(pad.sink.texts.constFirst(),
             QStringLiteral("\u201c%1\u201d is %2 bytes long, but the values that this program "
                            "edits run to byte %3, so those past its end show as 0. Save "
                            "lengthens it to %3 bytes, filling what it lacked with those values.")
                 .arg(QDir::toNativeSeparators(state))
                 .arg(row.length)
                 .arg(row.lastByte));
    QVERIFY(pad.window->saveCommand());
    QCOMPARE(TestSupport::readFile(state).size(), row.end);
    pad.sink.titles.clear();
    pad.chooser.answers = {state};
    pad.window->loadCommand();
    QVERIFY(pad.sink.titles.isEmpty());
}

// Exit asks to save exactly where the window holds edits; Cancel keeps the window.
template <typename Pad> void verifyExitAsks(Pad &pad, bool asks)
{
    pad.sink.saveAnswers = {MessageSink::SaveAnswer::Cancel};
    QCOMPARE(pad.closes(), !asks);
    QCOMPARE(pad.sink.saveQuestions, asks ? 1 : 0);
}

// The later of two windows' saves of one state lands without a question; or, where both
// changed one value, it asks, naming that value in `clash`, and goes on as answered: Cancel
// leaves the state as the earlier save left it. The caller checks the merged bytes.
template <typename Pad>
void verifyLaterSaveMerges(Pad &earlier, Pad &later, const QString &state, bool asks,
                           const QString &clash, bool goOn = false)
{
    QVERIFY(earlier.window->saveCommand());
    const QByteArray afterEarlier = TestSupport::readFile(state);
    later.sink.answers = {goOn};
    QCOMPARE(later.window->saveCommand(), !asks || goOn);
    QCOMPARE(later.sink.questions.size(), asks ? 1 : 0);
    if (!asks)
        return;
    QVERIFY2(later.sink.questions.constFirst().contains(clash),
             qPrintable(later.sink.questions.constFirst()));
    if (!goOn)
        QCOMPARE(TestSupport::readFile(state), afterEarlier);
}

} // namespace WindowContract

// Runs one of these checks, and ends the test at its first failure, as QVERIFY does.
#define VERIFY_CONTRACT(check)                                                                     \
    do {                                                                                           \
        check;                                                                                     \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)
