#include "bytefixtures.h"
#include "faultinject/savecase.h"
#include "holderprocess.h"
#include "leftovercopies.h"
#include "savefolder.h"

#include <QFileInfo>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Hidden files beside the state that no save of it may remove: the player's own, and the
// copies of other states whose names differ from "game.zst" only by a dot, a dash or case.
const QStringList NotItsCopies = {
    u".game-zst.notes.tmp"_s,
    QString::fromLatin1(LeftoverCopies::copyName("game.zs1", 0)),
    QString::fromLatin1(LeftoverCopies::copyName("game-zst", 0)),
    QString::fromLatin1(LeftoverCopies::copyName("GAME.ZST", 1)),
    QString::fromLatin1(LeftoverCopies::copyName("game.zst.", 2)),
};

} // namespace

// A save removes the hidden copies of its state that a killed save left, and none that a live
// save still holds.
class PosixLeftoversTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<SaveFolder>();
        QVERIFY(m_dir->isValid());
    }

    void killedSavesLeftoversGoWithTheNextSave_data();
    void killedSavesLeftoversGoWithTheNextSave();
    void oldContentsThatALiveSaveHoldsStay_data();
    void oldContentsThatALiveSaveHoldsStay();
    void copyOfALiveSaveStaysWhenTheStateIsReplacedUnderIt();
    void saveInACrowdedFolderListsNoneOfIt_data();
    void saveInACrowdedFolderListsNoneOfIt();

private:
    QString state() const { return m_dir->state(); }
    QString folder() const { return m_dir->folder(); }
    // Runs a saver to its end; its exit code, or -1 where it did not exit.
    static int save(const QString &what, const QString &path, const QProcessEnvironment &env);

    std::unique_ptr<SaveFolder> m_dir;
};

int PosixLeftoversTest::save(const QString &what, const QString &path,
                             const QProcessEnvironment &env)
{
    QProcess saver;
    SaveFolder::startSave(saver, what, path, env);
    if (!saver.waitForFinished(120000) || saver.exitStatus() != QProcess::NormalExit)
        return -1;
    return saver.exitCode();
}

void PosixLeftoversTest::killedSavesLeftoversGoWithTheNextSave_data()
{
    QTest::addColumn<bool>("namedCopy");
    QTest::newRow("unnamed copy") << false;
    // A named copy is there from its first byte on, so most kills leave part of one.
    QTest::newRow("named copy") << true;
}

// Each run kills a save at one of its calls, then saves again.
void PosixLeftoversTest::killedSavesLeftoversGoWithTheNextSave()
{
    QFETCH(bool, namedCopy);
    const QByteArray old = randomBytes(StateSize, 43);
    const QByteArray fresh = patched(old, SaveCase::patches());
    for (const QString &name : NotItsCopies)
        writeFile(folder() + u'/' + name, "keep");
    QProcessEnvironment env = m_dir->faultEnvironment();
    if (namedCopy)
        env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    writeFile(state(), old);
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    QCOMPARE(save(u"fields"_s, state(), env), 0);
    const QByteArray report = readFile(env.value(u"CORVANTA_FAULT_REPORT"_s));
    const long calls = report.mid(report.indexOf("calls=") + 6).split('\n').first().toLong();
    QVERIFY(calls > 0);

    env.insert(u"CORVANTA_FAULT_MODE"_s, u"kill"_s);
    QStringList expectedEntries = NotItsCopies + QStringList{u"game.zst"_s};
    expectedEntries.sort();
    int killsThatLeftCopies = 0;
    for (long n = 1; n <= calls; ++n) {
        writeFile(state(), old);
        env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(n));
        QVERIFY2(save(u"fields"_s, state(), env) == -1, qPrintable(u"call %1"_s.arg(n)));
        killsThatLeftCopies += m_dir->entries().size() > expectedEntries.size();

        QCOMPARE(save(u"fields"_s, state(), QProcessEnvironment::systemEnvironment()), 0);
        QCOMPARE(readFile(state()), fresh);
        QStringList entries = m_dir->entries();
        entries.sort();
        QCOMPARE(entries, expectedEntries);
    }
    qInfo("killed at each of %ld calls: %d left hidden copies, each removed by the next save",
          calls, killsThatLeftCopies);
    QVERIFY2(killsThatLeftCopies > 0, "no kill left a copy to remove");
    for (const QString &name : NotItsCopies)
        QCOMPARE(readFile(folder() + u'/' + name), QByteArray("keep"));
}

void PosixLeftoversTest::oldContentsThatALiveSaveHoldsStay_data()
{
    QTest::addColumn<bool>("emulatorHoldsTheState");
    QTest::newRow("the copy route") << false;
    // The save then writes in place, and still removes what killed saves left.
    QTest::newRow("the in-place route") << true;
}

// After its exchange a live save's lock on the state holds the old contents under a hidden
// name, until it removes them itself: a save meanwhile leaves them, and removes a leftover
// beside them that no one holds.
void PosixLeftoversTest::oldContentsThatALiveSaveHoldsStay()
{
    QFETCH(bool, emulatorHoldsTheState);
    const QByteArray old = randomBytes(StateSize, 44);
    writeFile(state(), old);
    HolderProcess emulator;
    if (emulatorHoldsTheState) {
        emulator.start(state());
        QVERIFY(emulator.waitUntilOpen());
    }
    const QString held = folder() + u"/.game-zst.0.tmp"_s;
    const QString leftover = folder() + u"/.game-zst.1.tmp"_s;
    writeFile(held, old);
    writeFile(leftover, old);
    const int fd = ::open(QFile::encodeName(held).constData(), O_RDWR | O_CLOEXEC);
    QVERIFY(fd >= 0);
    struct flock whole = {};
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    QCOMPARE(::fcntl(fd, F_OFD_SETLK, &whole), 0);

    const int saved = save(u"fields"_s, state(), QProcessEnvironment::systemEnvironment());
    ::close(fd);
    QCOMPARE(saved, 0);
    if (emulatorHoldsTheState)
        QVERIFY(emulator.finish());
    QCOMPARE(readFile(state()), patched(old, SaveCase::patches()));
    QCOMPARE(readFile(held), old);
    QVERIFY(!QFileInfo::exists(leftover));
}

// Another program renames a new state over the one that a save is copying; a second save of
// the new state then finds the first one's copy beside it, and must leave it.
void PosixLeftoversTest::copyOfALiveSaveStaysWhenTheStateIsReplacedUnderIt()
{
    writeFile(state(), randomBytes(StateSize, 45));
    const QString fifo = m_dir->besidePath(u"hold"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    QProcessEnvironment env = m_dir->faultEnvironment();
    env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    env.insert(u"CORVANTA_FAULT_HOLD"_s, fifo);
    QProcess first;
    SaveFolder::startSave(first, u"fields"_s, state(), env);
    const int hold = SaveFolder::waitUntilHeld(fifo, first);
    QVERIFY2(hold >= 0, "the save ended before its sync");
    const QStringList copying = m_dir->entries();
    QCOMPARE(copying.size(), 2);

    const QByteArray replacement = randomBytes(StateSize, 46);
    const QString other = m_dir->besidePath(u"other.zst"_s);
    writeFile(other, replacement);
    QCOMPARE(::rename(QFile::encodeName(other).constData(), QFile::encodeName(state()).constData()),
             0);
    const int second = save(u"other"_s, state(), QProcessEnvironment::systemEnvironment());
    const QStringList afterSecond = m_dir->entries();
    ::close(hold);
    QVERIFY(first.waitForFinished(120000));

    QCOMPARE(second, 0);
    QCOMPARE(afterSecond, copying);
    QVERIFY2(first.exitCode() == 0, first.readAllStandardOutput().constData());
    QCOMPARE(readFile(state()),
             patched(patched(replacement, SaveCase::otherPatches()), SaveCase::patches()));
    QCOMPARE(m_dir->entries(), QStringList{u"game.zst"_s});
}

void PosixLeftoversTest::saveInACrowdedFolderListsNoneOfIt_data()
{
    QTest::addColumn<bool>("namedCopy");
    QTest::newRow("unnamed copy") << false;
    QTest::newRow("named copy") << true;
}

// Emulators keep screenshots, battery saves and states side by side: a save there looks only at
// its own state's hidden names, and still removes a leftover under one of them.
void PosixLeftoversTest::saveInACrowdedFolderListsNoneOfIt()
{
    QFETCH(bool, namedCopy);
    for (int i = 0; i < 3000; ++i)
        writeFile(folder() + u"/shot%1.png"_s.arg(i), {});
    const QString leftover =
        folder() + u'/' + QString::fromLatin1(LeftoverCopies::copyName("game.zst", 3));
    writeFile(leftover, "left");
    const QByteArray old = randomBytes(StateSize, 48);
    writeFile(state(), old);
    QProcessEnvironment env = m_dir->faultEnvironment();
    if (namedCopy)
        env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    QProcess saver;
    SaveFolder::startSave(saver, u"fields"_s, state(), env);
    const ChildRun run = resultOf(saver, env);
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.listed, 0);
    QCOMPARE(readFile(state()), patched(old, SaveCase::patches()));
    QVERIFY(!QFileInfo::exists(leftover));
    QCOMPARE(m_dir->entries().size(), 3001);
}

QTEST_GUILESS_MAIN(PosixLeftoversTest)
#include "tst_posixleftovers.moc"
