// A save met by a failing call, a kill or a full disk leaves the old or the new file and says
// which, with nothing beside it but hidden copies that the open dialog never offers.

#include "savechildfixture.h"

#include "bytefixtures.h"
#include "faultinject/savecase.h"
#include "statefile.h"
#include "statepath.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <sys/mount.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// Breaks saves at chosen points and checks what is left on the disk and what the save says about
// it. Most tests run a helper process steered by CORVANTA_FAULT_ variables: a first run with
// CORVANTA_FAULT_AT at 0 goes through undisturbed and counts the calls, and later runs fail or are
// killed at a chosen call number. Before a disturbed run the old contents are in place, and
// afterwards the file is compared with the old and the patched bytes. Other tests kill the helper
// after a random time, fill a small tmpfs, or read the recorded order of calls.
class PosixSaveCrashesTest : public QObject, protected SaveChildFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { makeFolder(); }
    void cleanupTestCase();

    void faultAtAnyCallLeavesTheOldOrTheNewFile_data();
    void faultAtAnyCallLeavesTheOldOrTheNewFile();
    void temporaryNamesNeverLookLikeStates_data();
    void temporaryNamesNeverLookLikeStates();
    void saveThatCannotBeReadBackSaysItSaved();
    void killedSaveLeavesTheOldOrTheNewFile();
    void fullDiskIsReportedAndChangesNothing_data();
    void fullDiskIsReportedAndChangesNothing();
    void copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter_data();
    void copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter();
    void killAtEveryCallLeavesTheOldOrTheNewFile_data();
    void killAtEveryCallLeavesTheOldOrTheNewFile();

private:
    // Totals over the rows of the fault test. Qt Test runs the rows on one object, so the numbers
    // add up until cleanupTestCase() prints them.
    int m_runs = 0, m_torn = 0, m_tornAndSaidSo = 0, m_wrongReports = 0, m_leftovers = 0,
        m_damagedByOneFault = 0;
};

void PosixSaveCrashesTest::cleanupTestCase()
{
    qInfo("fault runs %d: torn %d (and %d more that the report said may be damaged), wrong "
          "reports %d, leftovers %d, may be damaged after one fault %d",
          m_runs, m_torn, m_tornAndSaidSo, m_wrongReports, m_leftovers, m_damagedByOneFault);
}

void PosixSaveCrashesTest::faultAtAnyCallLeavesTheOldOrTheNewFile_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("mode");
    // Three routes, three errors and three modes make 27 rows, and a row runs the helper once for
    // each call it counted.
    for (const char *route : {"unnamed temporary", "named temporary", "in place"})
        for (const char *error : {"ENOSPC", "EIO", "EFBIG"})
            for (const char *mode : {"once", "always", "half"})
                QTest::addRow("%s, %s, %s", route, error, mode)
                    << QString::fromLatin1(route) << QString::fromLatin1(error)
                    << QString::fromLatin1(mode);
}

void PosixSaveCrashesTest::faultAtAnyCallLeavesTheOldOrTheNewFile()
{
    QFETCH(QString, route);
    QFETCH(QString, error);
    QFETCH(QString, mode);
    const QByteArray old = randomBytes(StateSize, 11);
    const QByteArray fresh = patched(old, SaveCase::patches());
    QProcessEnvironment env = environmentFor(route);

    writeFile(state(), old);
    // With 0 no call fails. This run gives the number of calls to go through and proves that an
    // undisturbed save produces the fresh contents.
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    const ChildRun counted = runChild(u"fields"_s, state(), env);
    QCOMPARE(counted.exitCode, 0);
    QCOMPARE(readFile(state()), fresh);
    // Guards the loop below: with a count near zero it would test next to nothing and still pass.
    QVERIFY2(counted.calls > 3,
             qPrintable(QString::number(counted.calls) + u' ' + counted.created.join(u',')));

    // The error and the mode are set only after the counting run, which therefore runs without
    // them.
    env.insert(u"CORVANTA_FAULT_ERRNO"_s, error);
    env.insert(u"CORVANTA_FAULT_MODE"_s, mode);
    QStringList faults;
    for (long n = 1; n <= counted.calls; ++n) {
        // Writing the old contents again makes the runs independent, so a file damaged at call 4
        // cannot be blamed on call 5.
        writeFile(state(), old);
        env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(n));
        const ChildRun run = runChild(u"fields"_s, state(), env);
        const QByteArray now = readFile(state());
        // Only these two contents count as whole. Anything else is a mixture, or a file cut short.
        const bool whole = now == old || now == fresh;
        const bool saidDamaged = run.damaged;
        using Status = FileOutcome::Status;
        // Saved with no fault met, saved after the rename met one, or failed with the
        // system's reason; the file then holds what the outcome says.
        const bool wrongReport =
            (run.status == Status::Done && (now != fresh || !run.failedCall.isEmpty())) ||
            (run.status == Status::SavedUnconfirmed && now != fresh) ||
            (run.status == Status::Failed &&
             ((now == fresh && !saidDamaged) || run.reason.isEmpty() ||
              run.reason.contains(u"Unknown error"_s))) ||
            (run.status != Status::Done && run.status != Status::SavedUnconfirmed &&
             run.status != Status::Failed) ||
            run.reason.contains(m_folder);
        // In mode "once" a single call fails and the calls after it work, so even a save that
        // admits the damage counts as a fault here. In the other modes an admitted damage is only
        // tallied.
        const bool damagedByOneFault = mode == u"once"_s && saidDamaged;
        m_damagedByOneFault += damagedByOneFault;
        if (damagedByOneFault)
            faults.append(u"call %1 (%2): one fault left a file that may be damaged"_s.arg(n).arg(
                run.failedCall));
        const bool leftover = entriesOf(m_folder) != QStringList{u"game.zst"_s};
        ++m_runs;
        m_torn += !whole && !saidDamaged;
        m_tornAndSaidSo += !whole && saidDamaged;
        // A report is also wrong, whatever its status, when its reason contains the folder's path,
        // and a failure is wrong when it gives no reason or only "Unknown error".
        m_wrongReports += wrongReport;
        m_leftovers += leftover;
        if (!whole && !saidDamaged)
            faults.append(u"call %1 (%2): torn; %3"_s.arg(n).arg(run.failedCall, run.reason));
        if (wrongReport)
            faults.append(u"call %1 (%2): status %3, %4"_s.arg(n)
                              .arg(run.failedCall)
                              .arg(int(run.status))
                              .arg(run.reason));
        if (leftover)
            faults.append(u"call %1 (%2): left %3"_s.arg(n).arg(run.failedCall,
                                                                entriesOf(m_folder).join(u' ')));
        // Leftovers are removed after they are counted; otherwise the following runs would be
        // charged with them as well.
        for (const QString &entry : entriesOf(m_folder))
            if (entry != u"game.zst"_s)
                QFile::remove(m_folder + u'/' + entry);
    }
    // The check comes after the loop, so one failing row lists the bad call numbers together
    // instead of stopping at the first.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void PosixSaveCrashesTest::temporaryNamesNeverLookLikeStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unnamed");
    // These names catch simple ways of building a temporary name. A dot put before "zsave.ZS1"
    // gives ".zsave.ZS1", where the leading ".zs" already matches *.zs*, and ".game.zst.tmp"
    // matches through its middle.
    for (const char *name : {"game.zst", "zsave.ZS1", "Zs.zS9", "a.b.c.zs"}) {
        QTest::addRow("%s, named temporary", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, unnamed then linked", name) << QString::fromLatin1(name) << true;
    }
}

void PosixSaveCrashesTest::temporaryNamesNeverLookLikeStates()
{
    QFETCH(QString, name);
    QFETCH(bool, unnamed);
    const QString target = m_folder + u'/' + name;
    writeFile(target, randomBytes(StateSize, 12));
    QProcessEnvironment env = environment();
    if (!unnamed)
        env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    const ChildRun run = runChild(u"fields"_s, target, env);
    QCOMPARE(run.exitCode, 0);
    // One name is expected on both routes, because an unnamed file also gets a name for a moment,
    // when it is linked into the folder before the exchange.
    QCOMPARE(run.created.size(), 1);
    const QString temporary = run.created.first();
    const QRegularExpression stateFilter = QRegularExpression::fromWildcard(
        u"*.zs*"_s, Qt::CaseInsensitive, QRegularExpression::UnanchoredWildcardConversion);
    // The leading dot hides the file from ordinary listings. The filter check below is needed as
    // well, for a dialog that shows hidden files.
    QVERIFY2(temporary.startsWith(u'.'), qPrintable(temporary));
    QVERIFY2(!QRegularExpression::fromWildcard(u"*.zs*"_s, Qt::CaseInsensitive)
                  .match(temporary)
                  .hasMatch(),
             qPrintable(temporary));
    QVERIFY(stateFilter.isValid());
    QCOMPARE(entriesOf(m_folder), QStringList{name});
}

void PosixSaveCrashesTest::saveThatCannotBeReadBackSaysItSaved()
{
    const QByteArray old = randomBytes(StateSize, 13);
    writeFile(state(), old);
    QProcessEnvironment env = environment();
    // Limits the counting to read calls, so the numbers in CORVANTA_FAULT_AT refer to reads alone
    // in this test.
    env.insert(u"CORVANTA_FAULT_CALLS"_s, u"read"_s);
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    const ChildRun counted = runChild(u"table"_s, state(), env);
    QCOMPARE(counted.exitCode, 0);
    // The fresh contents are taken from the undisturbed run. That they differ from the old ones is
    // checked too, or the last comparison could pass with nothing saved.
    const QByteArray fresh = readFile(state());
    QVERIFY(fresh != old);

    // The read-back is the last read of the save.
    writeFile(state(), old);
    // The count doubles as the number of the last read: if the first run counted 9 reads, the
    // ninth fails here.
    env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(counted.calls));
    env.insert(u"CORVANTA_FAULT_ERRNO"_s, u"EIO"_s);
    const ChildRun run = runChild(u"table"_s, state(), env);
    // The new bytes are in the file by then, so the helper still exits with 0. The status alone
    // tells that they could not be read again, and the reason carries the system's text for EIO.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.status, FileOutcome::Status::SavedNotReread);
    QVERIFY2(run.reason.contains(u"Input/output error"_s), qPrintable(run.reason));
    QCOMPARE(readFile(state()), fresh);
}

void PosixSaveCrashesTest::killedSaveLeavesTheOldOrTheNewFile()
{
    // 24 MiB make the save slow enough for a kill at a random moment to fall inside its work.
    const QByteArray old = randomBytes(24 << 20, 14);
    const QByteArray fresh = patched(old, SaveCase::patches());
    const QString child = QStringLiteral(CORVANTA_SAVECHILD_PATH);

    writeFile(state(), old);
    QElapsedTimer timer;
    timer.start();
    QProcess first;
    first.start(child, {u"fields"_s, state()});
    QVERIFY(first.waitForFinished(120000));
    QCOMPARE(first.exitCode(), 0);
    // The length of a full run in microseconds, process start included, and at least 1000. A run
    // of 80 ms gives 80,000,000 ns / 1000 = 80,000, so the kills below come between 0 and 79,999
    // microseconds after the start.
    const qint64 whole = std::max<qint64>(1000, timer.nsecsElapsed() / 1000);
    QCOMPARE(readFile(state()), fresh);

    // A fixed seed repeats the same random sequence, though the moments still shift with the
    // measured length.
    QRandomGenerator random(15);
    const QRegularExpression stateFilter =
        QRegularExpression::fromWildcard(u"*.zs*"_s, Qt::CaseInsensitive);
    int leftOld = 0, leftNew = 0, torn = 0, leftovers = 0, killedAroundTheExchange = 0;
    constexpr int Runs = 25;
    for (int i = 0; i < Runs; ++i) {
        // The 24 MiB are written again only when the last run changed them; a kill that came early
        // leaves the old file usable.
        if (i == 0 || readFile(state()) != old)
            writeFile(state(), old);
        QProcess saving;
        saving.start(child, {u"fields"_s, state()});
        // Waits until the process exists, so the random delay counts from its start and kill() has
        // something to hit.
        QVERIFY(saving.waitForStarted());
        QThread::usleep(random.bounded(quint64(whole)));
        saving.kill();
        // The process must be gone before the file is read, or it could still be changing it
        // during the comparison.
        saving.waitForFinished();
        const QByteArray now = readFile(state());
        leftOld += now == old;
        leftNew += now == fresh;
        torn += now != old && now != fresh;
        // Linux cannot give an unnamed file a name that replaces another in one step, so a kill
        // inside the link, before the exchange, leaves a whole hidden copy of the new contents,
        // and one after the exchange, before the old contents go, a whole copy of the old.
        for (const QString &entry : entriesOf(m_folder)) {
            if (entry == u"game.zst"_s)
                continue;
            const QString leftover = m_folder + u'/' + entry;
            const QByteArray held = readFile(leftover);
            // A leftover is accepted only if it is hidden, would not be offered by the open
            // dialog, and holds one whole version. A partly written copy fails the test.
            if (entry.startsWith(u'.') && !stateFilter.match(entry).hasMatch() &&
                (held == fresh || held == old))
                ++killedAroundTheExchange;
            else
                ++leftovers;
            QFile::remove(leftover);
        }
    }
    // How the runs split between old and new depends on timing, so those numbers are only printed.
    // Torn files and bad leftovers must be zero.
    qInfo("kill runs %d: old %d, new %d, torn %d, leftovers %d, whole hidden copies left by a "
          "kill around the exchange %d",
          Runs, leftOld, leftNew, torn, leftovers, killedAroundTheExchange);
    QCOMPARE(torn, 0);
    QCOMPARE(leftovers, 0);
}

void PosixSaveCrashesTest::fullDiskIsReportedAndChangesNothing_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<qint64>("patchAt");
    // The state is 12000 bytes long, so a patch at 100 lies inside it. The nine bytes at 16000 end
    // at 16009: with 4096-byte pages the file fills part of three pages, up to 12288, and the
    // patch needs a fourth.
    QTest::newRow("replaced through a temporary file") << false << qint64(100);
    QTest::newRow("written in place, extending it") << true << qint64(16000);
}

void PosixSaveCrashesTest::fullDiskIsReportedAndChangesNothing()
{
    QFETCH(bool, inPlace);
    QFETCH(qint64, patchAt);
    const QByteArray folder = QFile::encodeName(m_folder);
    // Mounting needs privileges that an ordinary user lacks, so the test is skipped there. The
    // tmpfs covers m_folder and holds 64 KiB in total.
    if (::mount("corvanta", folder.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(u"Cannot mount a small tmpfs here (%1), so no disk can be filled."_s.arg(
            qt_error_string(errno))));
    // The guard also runs when a check below returns early. MNT_DETACH takes the mount away even
    // if something in it is still open.
    const auto unmount = qScopeGuard([&] { ::umount2(folder.constData(), MNT_DETACH); });

    const QByteArray old = randomBytes(12000, 17);
    writeFile(state(), old);
    // A second link makes replacement impossible without separating the two names, which is why
    // this row is the one written in place.
    if (inPlace)
        QCOMPARE(::link(QFile::encodeName(state()).constData(),
                        QFile::encodeName(m_folder + u"/other.zst"_s).constData()),
                 0);
    {
        QFile filler(m_folder + u"/filler"_s);
        // Unbuffered, so each write goes straight to the system and its result tells whether there
        // was room. With a buffer the loops would go on after the disk was full.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        // Whole pages fill the disk quickly; the loop after it adds single bytes until not even
        // one fits.
        while (filler.write(page) == page.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
    }
    // Listed after the filler and the second link exist, so that both belong to the expected
    // entries.
    const QStringList before = entriesOf(m_folder);

    // The save runs in the test process itself, with no fault injected: the lack of room is real
    // and comes from the file system.
    const FileOutcome outcome =
        StateFile::writePatches(StatePath::fromText(state()), {{patchAt, "new bytes"}});
    QVERIFY(outcome.isFailed());
    QCOMPARE(outcome.problem(), FileOutcome::Problem::NoRoom);
    QVERIFY2(outcome.reason().contains(u"No space left on device"_s), qPrintable(outcome.reason()));
    QVERIFY2(!outcome.reason().contains(state()), qPrintable(outcome.reason()));
    // The row that extends the file must also leave its length alone, since the whole contents are
    // compared.
    QCOMPARE(readFile(state()), old);
    QCOMPARE(entriesOf(m_folder), before);
}

void PosixSaveCrashesTest::copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter_data()
{
    // Each row: the calls that must come in this order, and the calls that write the new
    // contents, none of which may come after the first of those.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("inOrder");
    const QStringList copyWrites = {u"pwrite"_s, u"ftruncate"_s, u"fchown"_s, u"fchmod"_s,
                                    u"fsetxattr"_s};
    QTest::addColumn<QStringList>("writes");
    // An unnamed file needs two steps to take over the name: linkat gives it a hidden name, and
    // renameat2 puts it in place of the state. Its bytes must be on the disk before the first
    // step, and the folder's change is synced last.
    QTest::newRow("unnamed temporary")
        << u"unnamed temporary"_s
        << QStringList{u"fsync(file)"_s, u"linkat"_s, u"renameat2"_s, u"fsync(folder)"_s}
        << copyWrites;
    QTest::newRow("named temporary")
        << u"named temporary"_s << QStringList{u"fsync(file)"_s, u"renameat2"_s, u"fsync(folder)"_s}
        << copyWrites;
    // No name changes in place, so there is no folder to sync. The single fdatasync has to come
    // after the writes, the reserving of space and the change of length.
    QTest::newRow("in place") << u"in place"_s << QStringList{u"fdatasync"_s}
                              << QStringList{u"pwrite"_s, u"ftruncate"_s, u"fallocate"_s};
}

void PosixSaveCrashesTest::copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter()
{
    QFETCH(QString, route);
    QFETCH(QStringList, inOrder);
    QFETCH(QStringList, writes);
    writeFile(state(), randomBytes(StateSize, 18));
    QProcessEnvironment env = environmentFor(route);
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    const ChildRun run = runChild(u"fields"_s, state(), env);
    QCOMPARE(run.status, FileOutcome::Status::Done);
    const QString order = run.order.join(u',');

    // Each search starts behind the previous hit, so a call that came too early does not count.
    // With the order pwrite, fsync(file), renameat2, fsync(folder), the named route finds 1, 2 and
    // 3.
    qsizetype at = -1;
    for (const QString &call : inOrder) {
        const qsizetype found = run.order.indexOf(call, at + 1);
        // indexOf() gives -1 for a missing call, which is never greater than at, so one test
        // covers both a missing call and a wrong order.
        QVERIFY2(found > at, qPrintable(call + u" missing or out of order in "_s + order));
        at = found;
    }
    const qsizetype firstSync = run.order.indexOf(inOrder.first());
    // Both halves are needed: a pwrite that never came has index -1, which would pass as earlier
    // than the sync.
    QVERIFY2(run.order.indexOf(u"pwrite"_s) >= 0 && run.order.indexOf(u"pwrite"_s) < firstSync,
             qPrintable(order));
    // Whatever is written after the first sync is not covered by it, and a crash could then leave
    // the new name on incomplete contents.
    for (qsizetype i = firstSync; i < run.order.size(); ++i)
        QVERIFY2(!writes.contains(run.order.at(i)), qPrintable(order));
    // An owner that cannot be given sends the save in place, which needs no new blocks: that
    // must be known before the copy fills the disk.
    if (route != u"in place"_s)
        QVERIFY2(run.order.indexOf(u"fchown"_s) >= 0 &&
                     run.order.indexOf(u"fchown"_s) < run.order.indexOf(u"pwrite"_s),
                 qPrintable(order));
}

void PosixSaveCrashesTest::killAtEveryCallLeavesTheOldOrTheNewFile_data()
{
    QTest::addColumn<QString>("route");
    // False only relaxes the check for torn files at the end; the byte and growth checks hold for
    // the in-place row too.
    QTest::addColumn<bool>("mustStayWhole");
    QTest::newRow("unnamed temporary") << u"unnamed temporary"_s << true;
    QTest::newRow("named temporary") << u"named temporary"_s << true;
    // Writes that are not one step cannot promise a whole file: this row counts.
    QTest::newRow("in place") << u"in place"_s << false;
}

void PosixSaveCrashesTest::killAtEveryCallLeavesTheOldOrTheNewFile()
{
    QFETCH(QString, route);
    QFETCH(bool, mustStayWhole);
    const QByteArray old = randomBytes(StateSize, 19);
    const QByteArray fresh = patched(old, SaveCase::patches());
    QProcessEnvironment env = environmentFor(route);
    writeFile(state(), old);
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    const ChildRun counted = runChild(u"fields"_s, state(), env);
    QCOMPARE(counted.status, FileOutcome::Status::Done);

    // Set after the counting run, so that a number in CORVANTA_FAULT_AT now means a kill at that
    // call.
    env.insert(u"CORVANTA_FAULT_MODE"_s, u"kill"_s);
    int leftOld = 0, leftNew = 0, hiddenWhole = 0, hiddenPart = 0;
    QStringList torn, strays, mixed, grewEarly;
    for (long n = 1; n <= counted.calls; ++n) {
        writeFile(state(), old);
        env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(n));
        const ChildRun run = runChild(u"fields"_s, state(), env);
        // A killed child shows up as exit code -1. Any other code means that the kill did not
        // happen and the run proves nothing.
        QVERIFY2(run.exitCode == -1, qPrintable(u"call %1 was not killed"_s.arg(n)));
        const QByteArray now = readFile(state());
        leftOld += now == old;
        leftNew += now == fresh;
        if (now != old && now != fresh)
            torn.append(QString::number(n));
        // Torn or not, each byte is the old or the new one, and the file grows only once
        // every patch within the old length holds its new bytes.
        for (qsizetype at : differingOffsets(now, fresh)) {
            // Growth may stop part of the way. With an old length of 100 and a fresh one of 110, a
            // file of 105 bytes lacks offsets 105 to 109, which is allowed; a file of 90 bytes
            // lacks old ones, which is not.
            const bool cutShort = at >= now.size() && now.size() >= old.size();
            // These offsets already differ from the fresh bytes, so inside the old length only the
            // old byte is left as an answer, and past it there is none. The length tests come
            // first because at() must not be called beyond the end.
            if (!cutShort && (at >= now.size() || at >= old.size() || now.at(at) != old.at(at))) {
                mixed.append(u"%1 at %2"_s.arg(n).arg(at));
                break;
            }
        }
        // Only the part within the old length is compared, since the new tail may itself be
        // incomplete at the kill.
        if (now.size() > old.size() && now.left(old.size()) != fresh.left(old.size()))
            grewEarly.append(QString::number(n));
        for (const QString &entry : entriesOf(m_folder)) {
            if (entry == u"game.zst"_s)
                continue;
            const QByteArray held = readFile(m_folder + u'/' + entry);
            // A named copy is there from its first byte on, so a kill while it is written
            // leaves part of it, under its hidden name that the open dialog does not offer.
            if (entry.startsWith(u'.') && (held == old || held == fresh))
                ++hiddenWhole;
            else if (entry.startsWith(u'.') && entry.endsWith(u".tmp"_s))
                ++hiddenPart;
            else
                strays.append(entry);
            QFile::remove(m_folder + u'/' + entry);
        }
    }
    // Printed ahead of the checks, so the counts are there for a failing route too.
    qInfo("%s: killed at each of %ld calls: old %d, new %d, torn %lld, whole hidden copies %d, "
          "hidden parts of a copy %d",
          qPrintable(route), counted.calls, leftOld, leftNew, torn.size(), hiddenWhole, hiddenPart);
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(u' ')));
    QVERIFY2(mixed.isEmpty(), qPrintable(u"neither old nor new bytes: "_s + mixed.join(u',')));
    QVERIFY2(grewEarly.isEmpty(),
             qPrintable(u"longer before the patches were in place: "_s + grewEarly.join(u',')));
    if (mustStayWhole)
        QVERIFY2(torn.isEmpty(), qPrintable(u"torn by a kill at call "_s + torn.join(u',')));
}

QTEST_MAIN(PosixSaveCrashesTest)
#include "tst_posixsavecrashes.moc"
