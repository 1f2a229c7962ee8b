#include "bytefixtures.h"
#include "faultinject/savecase.h"
#include "holderprocess.h"
#include "savefolder.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

struct stat statOf(const QString &path)
{
    struct stat st = {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

// The seconds after which Linux takes a lease that its holder does not give up.
int leaseBreakSeconds()
{
    QFile file(u"/proc/sys/fs/lease-break-time"_s);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toInt() : 0;
}

} // namespace

// How a save on Linux tells, by a write lease, that another process holds the state open.
class PosixLeaseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<SaveFolder>();
        QVERIFY(m_dir->isValid());
    }

    void leaseThatCannotBeHadWritesInPlace_data();
    void leaseThatCannotBeHadWritesInPlace();
    void openerDuringTheSaveKeepsItsWritesAndDoesNotWait_data();
    void openerDuringTheSaveKeepsItsWritesAndDoesNotWait();
    void emulatorThatKeepsOpeningTheStateNeverBlocksASave();
    void copyThatGivesWayReportsItsFailingClose_data();
    void copyThatGivesWayReportsItsFailingClose();

private:
    std::unique_ptr<SaveFolder> m_dir;
};

void PosixLeaseTest::leaseThatCannotBeHadWritesInPlace_data()
{
    QTest::addColumn<uid_t>("owner");
    QTest::addColumn<bool>("inPlace");
    // Only the file's owner may take a lease. The saver here may give a copy another owner,
    // so nothing but the lease keeps it from the copy route.
    QTest::newRow("another user's state") << uid_t(1234) << true;
    QTest::newRow("the saver's own state") << uid_t(65534) << false;
}

void PosixLeaseTest::leaseThatCannotBeHadWritesInPlace()
{
    QFETCH(uid_t, owner);
    QFETCH(bool, inPlace);
    if (::geteuid() != 0)
        QSKIP("needs root: only root gives a state another owner and a saver the right to "
              "give its copy that owner");
    const QString state = m_dir->state();
    const QByteArray old = randomBytes(StateSize, 41);
    writeFile(state, old);
    const QByteArray path = QFile::encodeName(state);
    QCOMPARE(::chown(path.constData(), owner, owner), 0);
    QCOMPARE(::chmod(path.constData(), 0666), 0);
    QCOMPARE(::chmod(QFile::encodeName(QFileInfo(m_dir->folder()).path()).constData(), 0755), 0);
    QCOMPARE(::chmod(QFile::encodeName(m_dir->folder()).constData(), 0777), 0);
    const struct stat before = statOf(state);

    QProcess saver;
    saver.start(u"setpriv"_s, {u"--reuid=65534"_s, u"--regid=65534"_s, u"--clear-groups"_s,
                               u"--inh-caps=+chown,+fowner"_s, u"--ambient-caps=+chown,+fowner"_s,
                               QStringLiteral(CORVANTA_SAVECHILD_PATH), u"fields"_s, state});
    QVERIFY(saver.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(saver.readAllStandardOutput());
    if (!said.contains(u"status="_s))
        QSKIP(qPrintable(u"setpriv could not start the saver: "_s +
                         QString::fromLocal8Bit(saver.readAllStandardError())));
    QVERIFY2(saver.exitCode() == 0, qPrintable(said));

    QCOMPARE(readFile(state), patched(old, SaveCase::patches()));
    const struct stat after = statOf(state);
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    QCOMPARE(after.st_uid, owner);
    QCOMPARE(m_dir->entries(), QStringList{u"game.zst"_s});
}

void PosixLeaseTest::openerDuringTheSaveKeepsItsWritesAndDoesNotWait_data()
{
    QTest::addColumn<bool>("namedCopy");
    QTest::newRow("unnamed copy") << false;
    QTest::newRow("named copy") << true;
}

// The save sits in its copy's sync, holding its lease, while the emulator opens the state and
// writes; the save then writes in place, and the emulator's later writes land too.
void PosixLeaseTest::openerDuringTheSaveKeepsItsWritesAndDoesNotWait()
{
    QFETCH(bool, namedCopy);
    const int breakSeconds = leaseBreakSeconds();
    if (breakSeconds < 4)
        QSKIP("the system takes a lease by force too soon to tell a lease given up at once");
    const QString state = m_dir->state();
    const QByteArray old = randomBytes(StateSize, 42);
    writeFile(state, old);
    const struct stat before = statOf(state);

    QProcessEnvironment env = m_dir->faultEnvironment();
    if (namedCopy)
        env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    QProcess saver;
    const int hold = m_dir->startHeldSave(saver, env);
    QVERIFY2(hold >= 0, "the save ended before its sync");

    // An open that the lease holds back waits until the system takes the lease by force; one
    // whose break the save answers returns long before.
    HolderProcess emulator;
    emulator.start(state);
    const bool opened = emulator.waitUntilOpen(breakSeconds * 1000 / 2);
    const bool wrote = opened && emulator.write(50000, "emulator while saving");
    ::close(hold);
    QVERIFY(saver.waitForFinished(60000));
    QVERIFY2(opened, "the emulator's open waited for the save");
    QVERIFY(wrote);
    QVERIFY2(saver.exitCode() == 0, saver.readAllStandardOutput().constData());
    QVERIFY(emulator.write(60000, "emulator after the save"));
    QVERIFY(emulator.finish());

    QByteArray expected = patched(old, {{50000, "emulator while saving"}});
    expected =
        patched(patched(expected, SaveCase::patches()), {{60000, "emulator after the save"}});
    QCOMPARE(readFile(state), expected);
    QCOMPARE(statOf(state).st_ino, before.st_ino);
    QCOMPARE(m_dir->entries(), QStringList{u"game.zst"_s});
}

// An emulator that opens, writes and closes the state every 5 ms breaks the lease of the copy of
// a large state before the copy is written: the save gives way and writes in place, once, and
// each of the emulator's records stays where it wrote it. Each save sits in its copy's sync
// until the emulator has written at least once more, so that every save meets it.
void PosixLeaseTest::emulatorThatKeepsOpeningTheStateNeverBlocksASave()
{
    constexpr qint64 Size = 8 << 20, Records = 4 << 20;
    const QString state = m_dir->state();
    const QByteArray old = randomBytes(Size, 47);
    writeFile(state, old);
    const ino_t identity = statOf(state).st_ino;
    QProcess emulator;
    emulator.start(QStringLiteral(CORVANTA_CHURNER_PATH), {state, QString::number(Records)});
    const auto nextRecord = [&emulator] {
        while (!emulator.canReadLine())
            if (!emulator.waitForReadyRead(30000))
                return false;
        emulator.readLine();
        return true;
    };
    QVERIFY(nextRecord());

    QStringList wrong;
    for (int save = 1; save <= 10; ++save) {
        QProcess saver;
        const int hold = m_dir->startHeldSave(saver, m_dir->faultEnvironment());
        QVERIFY2(hold >= 0, "the save ended before its sync");
        while (emulator.canReadLine())
            emulator.readLine();
        const bool emulatorWrote = nextRecord();
        ::close(hold);
        QVERIFY(saver.waitForFinished(60000));
        QVERIFY(emulatorWrote);
        if (saver.exitCode() != 0)
            wrong.append(u"save %1: %2"_s.arg(save).arg(
                QString::fromLocal8Bit(saver.readAllStandardOutput()).simplified()));
        else if (statOf(state).st_ino != identity)
            wrong.append(u"save %1 put a copy in the state's place"_s.arg(save));
    }
    emulator.closeWriteChannel();
    QVERIFY(emulator.waitForFinished(30000));
    QCOMPARE(emulator.exitCode(), 0);
    const QByteArray said = emulator.readAllStandardOutput().trimmed().split('\n').last();
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));

    QVERIFY2(said.startsWith("wrote "), said.constData());
    const long written = said.mid(6).toLong();
    QVERIFY(written > 10 && Records + 16 * written <= Size);
    QByteArray expected = patched(old, SaveCase::patches());
    for (long n = 0; n < written; ++n)
        expected.replace(Records + 16 * n, 16,
                         'e' + QByteArray::number(qlonglong(n)).rightJustified(14, '0') + '\n');
    const QList<qsizetype> differ = differingOffsets(readFile(state), expected);
    QVERIFY2(differ.isEmpty(), qPrintable(u"%1 bytes differ, the first at %2"_s.arg(differ.size())
                                              .arg(differ.isEmpty() ? -1 : differ.first())));
    QCOMPARE(m_dir->entries(), QStringList{u"game.zst"_s});
}

void PosixLeaseTest::copyThatGivesWayReportsItsFailingClose_data()
{
    QTest::addColumn<bool>("namedCopy");
    QTest::addColumn<QString>("error");
    for (const bool namedCopy : {false, true})
        for (const char *error : {"EIO", "ENOSPC", "EFBIG"})
            QTest::addRow("%s, %s", namedCopy ? "named copy" : "unnamed copy", error)
                << namedCopy << QString::fromLatin1(error);
}

// The emulator opens the state while the save sits in its copy's sync, so the written copy is
// given up for the in-place route, and its close fails, the only one that does: the save says
// so, and writes nothing.
void PosixLeaseTest::copyThatGivesWayReportsItsFailingClose()
{
    QFETCH(bool, namedCopy);
    QFETCH(QString, error);
    const QString state = m_dir->state();
    const QByteArray old = randomBytes(StateSize, 49);
    writeFile(state, old);
    QProcessEnvironment env = m_dir->faultEnvironment();
    env.insert(u"CORVANTA_FAULT_CALL"_s, u"close"_s);
    env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, error);
    env.insert(u"CORVANTA_FAULT_CALL_TIMES"_s, u"1"_s);
    if (namedCopy)
        env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    QProcess saver;
    const int hold = m_dir->startHeldSave(saver, env);
    QVERIFY2(hold >= 0, "the save ended before its sync");
    HolderProcess emulator;
    emulator.start(state);
    const bool opened = emulator.waitUntilOpen();
    ::close(hold);
    const ChildRun run = resultOf(saver, env);
    QVERIFY(opened);
    QVERIFY(emulator.finish());

    QCOMPARE(run.failedCall, u"close"_s);
    QCOMPARE(run.status, FileOutcome::Status::Failed);
    QVERIFY2(!run.reason.isEmpty(), qPrintable(run.order.join(u',')));
    QCOMPARE(readFile(state), old);
    QCOMPARE(m_dir->entries(), QStringList{u"game.zst"_s});
}

QTEST_GUILESS_MAIN(PosixLeaseTest)
#include "tst_posixlease.moc"
