// What the system answers, and the route that a save then takes: in place, by a copy without
// an exchange, or on after a call that a signal interrupted.

#include "savechildfixture.h"

#include "bytefixtures.h"
#include "faultinject/savecase.h"

#include <QFile>
#include <QTest>

#include <cerrno>
#include <sys/stat.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// Each row makes one system call of the saving child fail with a given errno, and the tests then
// judge the route from the inode, the bytes and the folder listing. The folder, the environments
// and the child runs come from SaveChildFixture. QtTest calls init before each row, so no row sees
// the files of the one before.
class PosixSaveRoutesTest : public QObject, protected SaveChildFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { makeFolder(); }
    void systemAnswersThatTakeAnotherRoute_data();
    void systemAnswersThatTakeAnotherRoute();
    void answersThatNeedNotFailTheSave_data();
    void answersThatNeedNotFailTheSave();
};

void PosixSaveRoutesTest::systemAnswersThatTakeAnotherRoute_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");
    QTest::addColumn<FileOutcome::Status>("status");
    // True where the file must keep its inode. A save that writes in place keeps it, while one
    // that renames a copy over the name puts another inode there.
    QTest::addColumn<bool>("inPlace");
    using Status = FileOutcome::Status;
    QTest::newRow("no owners on this file system")
        << u"fchown"_s << u"ENOSYS"_s << Status::Done << true;
    QTest::newRow("owner refused") << u"fchown"_s << u"EPERM"_s << Status::Done << true;
    QTest::newRow("mode refused") << u"fchmod"_s << u"EPERM"_s << Status::Done << true;
    QTest::newRow("a file mounted on its own")
        << u"renameat2"_s << u"EBUSY"_s << Status::Done << true;
    QTest::newRow("name on another file system")
        << u"renameat2"_s << u"EXDEV"_s << Status::Done << true;
    // Unlike EBUSY and EXDEV above, EINVAL must not send the save in place: the row expects a new
    // inode, so a copy still takes the name, only without the exchange.
    QTest::newRow("no exchange on this file system")
        << u"renameat2"_s << u"EINVAL"_s << Status::Done << false;
    QTest::newRow("close interrupted after the sync")
        << u"close"_s << u"EINTR"_s << Status::Done << false;
    // By this point the rename has happened and the file holds the new bytes. What is missing is
    // the proof that the new name survives a crash, hence SavedUnconfirmed instead of Failed.
    QTest::newRow("folder sync failed after the rename")
        << u"fsync(folder)"_s << u"EIO"_s << Status::SavedUnconfirmed << false;
}

void PosixSaveRoutesTest::systemAnswersThatTakeAnotherRoute()
{
    QFETCH(QString, call);
    QFETCH(QString, error);
    QFETCH(FileOutcome::Status, status);
    QFETCH(bool, inPlace);
    const QByteArray old = randomBytes(StateSize, 22);
    writeFile(state(), old);
    // Taken before the child runs, because afterwards nothing else tells whether the name still
    // leads to the same file.
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(state()).constData(), &before), 0);
    QProcessEnvironment env = environment();
    env.insert(u"CORVANTA_FAULT_CALL"_s, call);
    env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, error);
    const ChildRun run = runChild(u"fields"_s, state(), env);

    QCOMPARE(run.status, status);
    // Guards against an empty pass: a row that expects Done would also succeed if the child had
    // never made the call that was meant to fail.
    QVERIFY2(run.failedCall == call, qPrintable(run.order.join(u',')));
    if (status == FileOutcome::Status::SavedUnconfirmed)
        QVERIFY2(run.reason.contains(u"Input/output error"_s), qPrintable(run.reason));
    QCOMPARE(readFile(state()), patched(old, SaveCase::patches()));
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(state()).constData(), &after), 0);
    // Compares two truths, not two inodes. With fchown refused the inodes must be equal, and with
    // renameat2 answering EINVAL they must differ.
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    // A route that was begun and then given up must take its temporary copy with it, or a second
    // name shows here.
    QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
}

void PosixSaveRoutesTest::answersThatNeedNotFailTheSave_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("times"); // how many of the calls fail; empty: all
    // The least number of times the call must show in the child's order. Where two calls are
    // interrupted it is 3: two that fail and one that succeeds.
    QTest::addColumn<int>("madeAtLeast");
    // A signal that interrupts a call is no failure: the call is made again.
    QTest::newRow("the copy's sync interrupted")
        << u"unnamed temporary"_s << u"fsync(file)"_s << u"EINTR"_s << u"2"_s << 3;
    QTest::newRow("the folder's sync interrupted")
        << u"named temporary"_s << u"fsync(folder)"_s << u"EINTR"_s << u"2"_s << 3;
    QTest::newRow("the in-place sync interrupted")
        << u"in place"_s << u"fdatasync"_s << u"EINTR"_s << u"2"_s << 3;
    QTest::newRow("the in-place reservation interrupted")
        << u"in place"_s << u"fallocate"_s << u"EINTR"_s << u"2"_s << 3;
    // Where room cannot be reserved, the writes go on without: the first refusal ends the
    // reserving.
    QTest::newRow("no reservation on this file system")
        << u"in place"_s << u"fallocate"_s << QString::number(EOPNOTSUPP) << QString() << 1;
}

void PosixSaveRoutesTest::answersThatNeedNotFailTheSave()
{
    QFETCH(QString, route);
    QFETCH(QString, call);
    QFETCH(QString, error);
    QFETCH(QString, times);
    QFETCH(int, madeAtLeast);
    const QByteArray old = randomBytes(StateSize, 24);
    writeFile(state(), old);
    QProcessEnvironment env = environmentFor(route);
    env.insert(u"CORVANTA_FAULT_CALL"_s, call);
    env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, error);
    // Left unset when empty, which by the column's note lets all the calls fail.
    if (!times.isEmpty())
        env.insert(u"CORVANTA_FAULT_CALL_TIMES"_s, times);
    const ChildRun run = runChild(u"fields"_s, state(), env);
    QVERIFY2(run.failedCall == call, qPrintable(run.order.join(u',')));
    QVERIFY2(run.status == FileOutcome::Status::Done, qPrintable(run.reason));
    // A lower bound, so further calls of the same kind do no harm. With two interruptions, an
    // order that names the call only twice means that the save stopped trying.
    QVERIFY2(run.order.count(call) >= madeAtLeast, qPrintable(run.order.join(u',')));
    QCOMPARE(readFile(state()), patched(old, SaveCase::patches()));
    QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
}

QTEST_MAIN(PosixSaveRoutesTest)
#include "tst_posixsaveroutes.moc"
