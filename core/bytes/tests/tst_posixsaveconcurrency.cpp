// A save beside another program that writes, replaces or deletes the state, and beside
// another of our saves.

#include "savechildfixture.h"

#include "bytefixtures.h"
#include "faultinject/savecase.h"

#include <QFile>
#include <QProcess>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// Runs real save processes against one state file and checks that no program's bytes are lost when
// their work overlaps. The first test stops one save in the middle with a FIFO, changes the state
// meanwhile, lets the save go on, and compares the file with an expected value built up alongside.
// The second test starts two saves with no hold and repeats that for many rounds. Both finish by
// checking that the folder holds the state alone, so a forgotten temporary copy fails them too.
class PosixSaveConcurrencyTest : public QObject, protected SaveChildFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { makeFolder(); }
    void anotherProgramDuringTheSaveKeepsItsBytes_data();
    void anotherProgramDuringTheSaveKeepsItsBytes();
    void twoEditorsStartedTogetherBothLand_data();
    void twoEditorsStartedTogetherBothLand();
};

void PosixSaveConcurrencyTest::anotherProgramDuringTheSaveKeepsItsBytes_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("route");
    // "our save" is tried on three routes, since the lock must work for a replaced file as well as
    // for one written in place.
    for (const char *route : {"unnamed temporary", "named temporary", "in place"})
        QTest::addRow("another of our saves, %s", route)
            << u"our save"_s << QString::fromLatin1(route);
    QTest::addRow("a write without a lock") << u"plain write"_s << u"unnamed temporary"_s;
    // The "no exchange" rows repeat a case with renameat2 failing, so the save has to manage
    // without swapping two names in one step.
    QTest::addRow("a write without a lock, no exchange") << u"plain write"_s << u"no exchange"_s;
    QTest::addRow("another file renamed over it") << u"renamed over"_s << u"unnamed temporary"_s;
    QTest::addRow("another file renamed over it, no exchange")
        << u"renamed over"_s << u"no exchange"_s;
    QTest::addRow("deleted and made again") << u"made again"_s << u"unnamed temporary"_s;
    QTest::addRow("deleted") << u"deleted"_s << u"unnamed temporary"_s;
}

// One save sits in its sync, holding its lock, while another program works on the state; the
// state then holds both programs' bytes, or the save says that the state is gone.
void PosixSaveConcurrencyTest::anotherProgramDuringTheSaveKeepsItsBytes()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, route);
    const QByteArray old = randomBytes(StateSize, 20);
    writeFile(state(), old);
    const QString fifo = m_dir->filePath(u"hold"_s);
    // The FIFO lies in m_dir and not in m_folder, because the folder's entries are compared at the
    // end and a FIFO there would count as a stray.
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // "no exchange" is not a route that environmentFor() is asked for: it is the unnamed temporary
    // with EINVAL from renameat2, the error Linux gives when a file system does not support the
    // flags.
    QProcessEnvironment env =
        environmentFor(route == u"no exchange"_s ? u"unnamed temporary"_s : route);
    if (route == u"no exchange"_s) {
        env.insert(u"CORVANTA_FAULT_CALL"_s, u"renameat2"_s);
        env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, u"EINVAL"_s);
    }
    // Only this copy of the environment names the FIFO. The second save is started from env, so it
    // is not held and can run up to the lock.
    QProcessEnvironment held = env;
    held.insert(u"CORVANTA_FAULT_HOLD"_s, fifo);
    QProcess first;
    startChild(first, u"fields"_s, state(), held);
    // Opening the FIFO for writing waits for the held save to open it for reading.
    int hold = -1;
    // A non-blocking open for writing fails with ENXIO until some process has the FIFO open for
    // reading, so success means that the first save has reached its hold. O_CLOEXEC keeps the
    // descriptor out of the second child; a copy there would keep the FIFO open for writing after
    // the close below.
    while ((hold = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) <
           0) {
        QVERIFY2(errno == ENXIO, qPrintable(qt_error_string(errno)));
        // Without this check a save that ended early would leave the loop waiting for a reader
        // that never comes. waitForFinished(0) lets QProcess notice the exit without blocking.
        QVERIFY2(first.state() != QProcess::NotRunning || !first.waitForFinished(0),
                 "the save ended before its sync");
        QTest::qWait(5);
    }

    QByteArray expected = old;
    QProcess second;
    QProcessEnvironment secondEnv = env;
    // The second child reports to a path of its own, and the same environment goes to resultOf()
    // later, so the two reports stay apart.
    secondEnv.insert(u"CORVANTA_FAULT_REPORT"_s, m_dir->filePath(u"second report"_s));
    if (meanwhile == u"our save"_s) {
        startChild(second, u"other"_s, state(), secondEnv);
        expected = patched(expected, SaveCase::otherPatches());
        // It waits for the lock, or, with none, saves at once.
        while (second.state() != QProcess::NotRunning &&
               !readFile(u"/proc/locks"_s).contains("->")) {
            // The short wait also updates second.state(), which ends the loop if the child
            // finishes. In /proc/locks, "->" marks a request that is waiting for a lock.
            second.waitForFinished(5);
        }
    } else if (meanwhile == u"plain write"_s) {
        // The emulator's own save: other bytes, and a longer file.
        QFile file(state());
        // ReadWrite keeps the existing contents, where WriteOnly alone would empty the file. The
        // QFile closes at the end of this block, so its bytes are written out before the held save
        // is released.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(50000) && file.write("emulator") == 8);
        QVERIFY(file.seek(old.size()) && file.write("more of the emulator's") == 22);
        expected.replace(50000, 8, "emulator");
        expected.append("more of the emulator's");
    } else if (meanwhile == u"renamed over"_s || meanwhile == u"made again"_s) {
        // Another seed gives contents unrelated to the old ones, so a save that put its earlier
        // copy back would show at once.
        expected = randomBytes(StateSize, 21);
        const QString other = m_dir->filePath(u"other.zst"_s);
        writeFile(meanwhile == u"renamed over"_s ? other : state() + u".new"_s, expected);
        if (meanwhile == u"renamed over"_s) {
            QVERIFY(::rename(QFile::encodeName(other).constData(),
                             QFile::encodeName(state()).constData()) == 0);
        } else {
            // QFile::rename() does not replace an existing file, so the name has to be removed
            // first. For a moment the state does not exist, unlike in the rename() case above,
            // which swaps the file in one step.
            QVERIFY(QFile::remove(state()));
            QVERIFY(QFile::rename(state() + u".new"_s, state()));
        }
    } else {
        QVERIFY(QFile::remove(state()));
    }
    ::close(hold);

    const ChildRun firstRun = resultOf(first, held);
    if (meanwhile == u"deleted"_s) {
        // A deleted state must stay deleted: the save fails with Missing and leaves the folder
        // empty, instead of bringing the file back from its copy.
        QCOMPARE(firstRun.status, FileOutcome::Status::Failed);
        QCOMPARE(firstRun.problem, FileOutcome::Problem::Missing);
        QCOMPARE(entriesOf(m_folder), QStringList());
        return;
    }
    QVERIFY2(firstRun.status == FileOutcome::Status::Done, qPrintable(firstRun.reason));
    if (meanwhile == u"our save"_s) {
        const ChildRun secondRun = resultOf(second, secondEnv);
        QVERIFY2(secondRun.status == FileOutcome::Status::Done, qPrintable(secondRun.reason));
    }
    // The held save's patches go on last, on top of whatever the other program left. For the plain
    // write this means the old bytes, "emulator" at 50000, the 22 appended bytes, and then the
    // patches.
    expected = patched(expected, SaveCase::patches());
    const QByteArray now = readFile(state());
    QCOMPARE(now.size(), expected.size());
    if (now != expected)
        QFAIL(qPrintable(u"bytes differ at %1"_s.arg(differingOffsets(now, expected).first())));
    QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
}

void PosixSaveConcurrencyTest::twoEditorsStartedTogetherBothLand_data()
{
    QTest::addColumn<QString>("route");
    for (const char *route : {"unnamed temporary", "named temporary", "in place"})
        QTest::addRow("%s", route) << QString::fromLatin1(route);
}

// As a player who presses Ctrl+S in two editors at nearly the same moment: no hold, so the
// two saves meet wherever the scheduler lets them, round after round.
void PosixSaveConcurrencyTest::twoEditorsStartedTogetherBothLand()
{
    QFETCH(QString, route);
    // Large enough that copying it takes longer than starting the second program.
    constexpr int Rounds = 20;
    const QByteArray old = randomBytes(16 << 20, 23);
    // There is one expected value although either save may finish first, so the two sets of
    // patches must give the same bytes in both orders.
    const QByteArray expected =
        patched(patched(old, SaveCase::otherPatches()), SaveCase::patches());
    const QProcessEnvironment env = environmentFor(route);
    QProcessEnvironment otherEnv = env;
    otherEnv.insert(u"CORVANTA_FAULT_REPORT"_s, m_dir->filePath(u"other report"_s));
    QStringList lost;
    for (int round = 0; round < Rounds; ++round) {
        writeFile(state(), old);
        QProcess first, second;
        startChild(first, u"fields"_s, state(), env);
        startChild(second, u"other"_s, state(), otherEnv);
        // Both children are waited for before the state is read, so no save is still at work when
        // the next round writes the old contents back.
        const ChildRun firstRun = resultOf(first, env);
        const ChildRun secondRun = resultOf(second, otherEnv);
        QVERIFY2(firstRun.status == FileOutcome::Status::Done, qPrintable(firstRun.reason));
        QVERIFY2(secondRun.status == FileOutcome::Status::Done, qPrintable(secondRun.reason));
        if (readFile(state()) != expected)
            lost.append(QString::number(round));
        QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
    }
    // Lost rounds are collected rather than failing at once, so the count over the 20 rounds is
    // printed before the check below can end the test.
    qInfo("%s: two editors saving at once, %d rounds, one save lost in %lld", qPrintable(route),
          Rounds, lost.size());
    QVERIFY2(lost.isEmpty(), qPrintable(u"lost a save in rounds "_s + lost.join(u',')));
}

QTEST_MAIN(PosixSaveConcurrencyTest)
#include "tst_posixsaveconcurrency.moc"
