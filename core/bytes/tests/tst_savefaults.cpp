/*
 * Saves a state while calls fail, the process is killed, the disk is full or another program
 * writes, and checks that the file and the reported outcome agree. In the child-based tests, init
 * makes a folder, environmentFor selects a route through the fault library's variables, and
 * runChild starts the saving program and merges its output with the library's report into a
 * ChildRun. Sweeps over the calls first run with CORVANTA_FAULT_AT at 0 to count them, so they
 * rely on repeated saves making the same calls. The expected bytes mostly come from patched, which
 * applies the patches in memory.
 */
#include "bytefixtures.h"
#include "faultinject/savecase.h"
#include "statefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <memory>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Must stay above 50000, where the test with a second program writes into the old contents.
constexpr qsizetype StateSize = 300000;

// The starting values mean that nothing was heard from the child. They stay as they are when it
// timed out or was killed, so a status of Skipped fails the tests that expect Done.
struct ChildRun
{
    // A child that ends by itself replaces this with its own code. The kill sweep therefore takes
    // -1 as the sign that the kill struck.
    int exitCode = -1;
    FileOutcome::Status status = FileOutcome::Status::Skipped;
    FileOutcome::Problem problem = FileOutcome::Problem::None;
    bool damaged = false;
    QString reason;
    // How many calls the library counted, and so the last number that a sweep may ask it to fail.
    long calls = 0;
    // Stays empty when the requested fault met no call, which is how a test notices that its fault
    // never happened.
    QString failedCall;
    // The counted calls in their order.
    QStringList order;
    // Takes the report lines that have no known prefix. The test of temporary names reads the name
    // of the copy from here.
    QStringList created;
};

QByteArray patched(QByteArray bytes, const QList<FilePatch> &patches)
{
    // Grows the contents to the end of the furthest patch but never cuts them. With 300000 old
    // bytes and a patch that ends at 300010, ten zeros are added, and those that no patch covers
    // remain.
    bytes.resize(std::max<qint64>(bytes.size(), StateFile::endOf(patches)), '\0');
    StateFile::applyPatches(bytes, 0, patches);
    return bytes;
}

// The environment of a child that the fault library watches; the sanitizer runtime is told
// that a library loads before it.
QProcessEnvironment faultEnvironment(const QString &folder, const QString &report)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(CORVANTA_FAULTINJECT_PATH));
    const QString asan = env.value(u"ASAN_OPTIONS"_s);
    // Options already set must survive, joined by a colon: "detect_leaks=0" becomes
    // "detect_leaks=0:verify_asan_link_order=0". With none set, no colon is put in front.
    env.insert(u"ASAN_OPTIONS"_s,
               (asan.isEmpty() ? QString() : asan + u':') + u"verify_asan_link_order=0"_s);
    env.insert(u"CORVANTA_FAULT_DIR"_s, folder);
    env.insert(u"CORVANTA_FAULT_REPORT"_s, report);
    return env;
}

// Returns without waiting, so that two saves can overlap. The same environment must go to resultOf
// later, as it names the report to read.
void startChild(QProcess &child, const QString &what, const QString &state,
                const QProcessEnvironment &env)
{
    // A child that dies before it reports would otherwise be credited with the report of the run
    // before it.
    QFile::remove(env.value(u"CORVANTA_FAULT_REPORT"_s));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(CORVANTA_SAVECHILD_PATH), {what, state});
}

// What a finished child said, and what the fault library reported of it.
ChildRun resultOf(QProcess &child, const QProcessEnvironment &env)
{
    ChildRun run;
    // After a timeout or a crash neither the output nor the report is read, and the caller gets
    // the untouched defaults.
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = child.exitCode();
    for (const QString &line : QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n')) {
        // Takes everything after the first equals sign, so a reason that contains one is kept
        // whole: "reason=a=b" gives "a=b".
        const QString value = line.section(u'=', 1);
        if (line.startsWith(u"status="_s))
            run.status = FileOutcome::Status(value.toInt());
        else if (line.startsWith(u"problem="_s))
            run.problem = FileOutcome::Problem(value.toInt());
        else if (line.startsWith(u"damaged="_s))
            run.damaged = value == u"1"_s;
        else if (line.startsWith(u"reason="_s))
            run.reason = value;
    }
    const QStringList lines =
        QString::fromLocal8Bit(readFile(env.value(u"CORVANTA_FAULT_REPORT"_s))).split(u'\n');
    for (const QString &line : lines) {
        // An empty order gives an empty list and not a list with one empty name, because empty
        // parts are skipped. Lines without a known prefix fall through to `created`.
        if (line.startsWith(u"calls="_s))
            run.calls = line.mid(6).toLong();
        else if (line.startsWith(u"failed="_s))
            run.failedCall = line.mid(7);
        else if (line.startsWith(u"order="_s))
            run.order = line.mid(6).split(u',', Qt::SkipEmptyParts);
        else if (!line.isEmpty())
            run.created.append(line);
    }
    return run;
}

ChildRun runChild(const QString &what, const QString &state, const QProcessEnvironment &env)
{
    QProcess child;
    startChild(child, what, state, env);
    return resultOf(child, env);
}

// Hidden entries must be listed, since the temporary copies have names that begin with a dot and
// would otherwise escape the checks for leftovers.
QStringList entriesOf(const QString &folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// Every extended attribute of a file, the ACL among them, by name.
QMap<QByteArray, QByteArray> attributesOf(const QString &path)
{
    QMap<QByteArray, QByteArray> attributes;
    const QByteArray name = QFile::encodeName(path);
    // Linux allows at most 65536 bytes for the list of names and for one value, so a buffer of
    // that size needs no first call to ask for the length.
    QByteArray list(65536, '\0');
    const ssize_t n = ::listxattr(name.constData(), list.data(), size_t(list.size()));
    // A file without attributes and a file system without support for them both give an empty map.
    if (n <= 0)
        return attributes;
    list.truncate(n);
    // The names are separated by zero bytes and the last one ends with one too, so the split also
    // yields an empty piece, which is skipped.
    for (const QByteArray &attribute : list.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t size =
            ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        // A value that cannot be read gives -1. Clamped to 0, it leaves the attribute in the map
        // with an empty value, so its name still takes part in the comparison.
        value.truncate(std::max<ssize_t>(0, size));
        attributes.insert(attribute, value);
    }
    return attributes;
}

// An access ACL in the kernel's form: user::rw-, user:1234:r--, group::r--, mask::rw-, other::---.
QByteArray groupReadMaskReadWriteAcl()
{
    return posixAclBytes({{0x01, 6}, {0x02, 4, 1234}, {0x04, 4}, {0x10, 6}, {0x20, 0}});
}

} // namespace

class SaveFaultsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
        // The state gets a folder of its own inside the temporary one. Reports, the FIFO and other
        // helpers lie beside it and do not show up in the checks for leftovers.
        QVERIFY(QDir(m_dir->path()).mkpath(u"state"_s));
        // Resolves symbolic links, so that the library's folder and the paths built from m_folder
        // are spelled alike.
        m_folder = QFileInfo(m_dir->filePath(u"state"_s)).canonicalFilePath();
        m_report = m_dir->filePath(u"report"_s);
    }
    void cleanupTestCase();

    void faultAtAnyCallLeavesTheOldOrTheNewFile_data();
    void faultAtAnyCallLeavesTheOldOrTheNewFile();
    void temporaryNamesNeverLookLikeStates_data();
    void temporaryNamesNeverLookLikeStates();
    void saveThatCannotBeReadBackSaysItSaved();
    void killedSaveLeavesTheOldOrTheNewFile();
    void saveKeepsWhatTheFileHasBesidesItsBytes_data();
    void saveKeepsWhatTheFileHasBesidesItsBytes();
    void fullDiskIsReportedAndChangesNothing_data();
    void fullDiskIsReportedAndChangesNothing();
    void copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter_data();
    void copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter();
    void killAtEveryCallLeavesTheOldOrTheNewFile_data();
    void killAtEveryCallLeavesTheOldOrTheNewFile();
    void anotherProgramDuringTheSaveKeepsItsBytes_data();
    void anotherProgramDuringTheSaveKeepsItsBytes();
    void twoEditorsStartedTogetherBothLand_data();
    void twoEditorsStartedTogetherBothLand();
    void systemAnswersThatTakeAnotherRoute_data();
    void systemAnswersThatTakeAnotherRoute();
    void answersThatNeedNotFailTheSave_data();
    void answersThatNeedNotFailTheSave();

private:
    QString state() const { return m_folder + u"/game.zst"_s; }
    // The environment of a child that saves by the route of that name.
    QProcessEnvironment environmentFor(const QString &route) const;
    QProcessEnvironment environment() const { return faultEnvironment(m_folder, m_report); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_report;
    // QtTest runs all rows on one object, so these add up over the rows of the fault sweep until
    // cleanupTestCase prints them. init must not reset them.
    int m_runs = 0, m_torn = 0, m_tornAndSaidSo = 0, m_wrongReports = 0, m_leftovers = 0,
        m_damagedByOneFault = 0;
};

// The unnamed temporary needs no variable of its own, as it is what the save does when nothing is
// refused. A name not listed here gets that route too, so a misspelt route goes unnoticed by this
// method.
QProcessEnvironment SaveFaultsTest::environmentFor(const QString &route) const
{
    QProcessEnvironment env = environment();
    if (route == u"named temporary"_s)
        env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    // When no new file may be created beside the state, the save has nowhere to put a copy and
    // writes the state itself.
    if (route == u"in place"_s)
        env.insert(u"CORVANTA_FAULT_REFUSE_CREATE"_s, u"EACCES"_s);
    return env;
}

// Only a summary. What went wrong has already failed its own row.
void SaveFaultsTest::cleanupTestCase()
{
    qInfo("fault runs %d: torn %d (and %d more that the report said may be damaged), wrong "
          "reports %d, leftovers %d, may be damaged after one fault %d",
          m_runs, m_torn, m_tornAndSaidSo, m_wrongReports, m_leftovers, m_damagedByOneFault);
}

void SaveFaultsTest::faultAtAnyCallLeavesTheOldOrTheNewFile_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("mode");
    // Three routes, three errors and three modes make 27 rows, each of which sweeps over the calls
    // of a whole save.
    for (const char *route : {"unnamed temporary", "named temporary", "in place"})
        for (const char *error : {"ENOSPC", "EIO", "EFBIG"})
            for (const char *mode : {"once", "always", "half"})
                QTest::addRow("%s, %s, %s", route, error, mode)
                    << QString::fromLatin1(route) << QString::fromLatin1(error)
                    << QString::fromLatin1(mode);
}

void SaveFaultsTest::faultAtAnyCallLeavesTheOldOrTheNewFile()
{
    QFETCH(QString, route);
    QFETCH(QString, error);
    QFETCH(QString, mode);
    const QByteArray old = randomBytes(StateSize, 11);
    const QByteArray fresh = patched(old, SaveCase::patches());
    QProcessEnvironment env = environmentFor(route);

    writeFile(state(), old);
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    const ChildRun counted = runChild(u"fields"_s, state(), env);
    QCOMPARE(counted.exitCode, 0);
    QCOMPARE(readFile(state()), fresh);
    // If the library were not loaded or watched another folder, the count would be near zero and
    // the sweep would pass without testing anything.
    QVERIFY2(counted.calls > 3,
             qPrintable(QString::number(counted.calls) + u' ' + counted.created.join(u',')));

    env.insert(u"CORVANTA_FAULT_ERRNO"_s, error);
    env.insert(u"CORVANTA_FAULT_MODE"_s, mode);
    QStringList faults;
    for (long n = 1; n <= counted.calls; ++n) {
        // Each run starts from the old bytes, or a save that succeeded in the run before would
        // make a failed one look as if it had written.
        writeFile(state(), old);
        env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(n));
        const ChildRun run = runChild(u"fields"_s, state(), env);
        const QByteArray now = readFile(state());
        // Whole means entirely old or entirely new. Which of the two it should be depends on the
        // status and is checked next.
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
        // Only the mode "once" demands full recovery. In the other modes the calls that put the
        // old bytes back may fail as well, so a warning of damage is an acceptable answer there.
        const bool damagedByOneFault = mode == u"once"_s && saidDamaged;
        m_damagedByOneFault += damagedByOneFault;
        if (damagedByOneFault)
            faults.append(u"call %1 (%2): one fault left a file that may be damaged"_s.arg(n).arg(
                run.failedCall));
        const bool leftover = entriesOf(m_folder) != QStringList{u"game.zst"_s};
        ++m_runs;
        // The comparison adds 0 or 1. A torn file that the outcome admits is counted on the next
        // line and does not fail the row as torn.
        m_torn += !whole && !saidDamaged;
        m_tornAndSaidSo += !whole && saidDamaged;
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
        // Removed after they were counted, so that a copy left by one call is not reported again
        // for the calls after it.
        for (const QString &entry : entriesOf(m_folder))
            if (entry != u"game.zst"_s)
                QFile::remove(m_folder + u'/' + entry);
    }
    // Judged after the whole sweep, so that one run names all the failing calls.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void SaveFaultsTest::temporaryNamesNeverLookLikeStates_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("unnamed");
    // The case varies because the filter ignores it. zsave.ZS1 and Zs.zS9 are the hard ones: a dot
    // put in front to hide the copy already makes ".zs", which *.zs* matches.
    for (const char *name : {"game.zst", "zsave.ZS1", "Zs.zS9", "a.b.c.zs"}) {
        QTest::addRow("%s, named temporary", name) << QString::fromLatin1(name) << false;
        QTest::addRow("%s, unnamed then linked", name) << QString::fromLatin1(name) << true;
    }
}

void SaveFaultsTest::temporaryNamesNeverLookLikeStates()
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
    // One save may bring one new name into the folder, whether the copy had it from the start or
    // was linked to it later.
    QCOMPARE(run.created.size(), 1);
    const QString temporary = run.created.first();
    const QRegularExpression stateFilter = QRegularExpression::fromWildcard(
        u"*.zs*"_s, Qt::CaseInsensitive, QRegularExpression::UnanchoredWildcardConversion);
    QVERIFY2(temporary.startsWith(u'.'), qPrintable(temporary));
    // The pattern also matches when text follows, so a copy called .game.zst.tmp would be offered
    // as a state. The copy's name must not contain the original's ending.
    QVERIFY2(!QRegularExpression::fromWildcard(u"*.zs*"_s, Qt::CaseInsensitive)
                  .match(temporary)
                  .hasMatch(),
             qPrintable(temporary));
    QVERIFY(stateFilter.isValid());
    QCOMPARE(entriesOf(m_folder), QStringList{name});
}

// Fails the read that comes after the new contents are in place. The save must then say that it
// saved but could not read back, and not that it failed.
void SaveFaultsTest::saveThatCannotBeReadBackSaysItSaved()
{
    const QByteArray old = randomBytes(StateSize, 13);
    writeFile(state(), old);
    QProcessEnvironment env = environment();
    // Restricts both the counting and the failing to reads, so the number set in CORVANTA_FAULT_AT
    // below counts reads alone.
    env.insert(u"CORVANTA_FAULT_CALLS"_s, u"read"_s);
    env.insert(u"CORVANTA_FAULT_AT"_s, u"0"_s);
    const ChildRun counted = runChild(u"table"_s, state(), env);
    QCOMPARE(counted.exitCode, 0);
    // Taken from a run without faults, as this kind of save is not described by the patches that
    // the other tests apply in memory.
    const QByteArray fresh = readFile(state());
    QVERIFY(fresh != old);

    // The read-back is the last read of the save.
    writeFile(state(), old);
    env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(counted.calls));
    env.insert(u"CORVANTA_FAULT_ERRNO"_s, u"EIO"_s);
    const ChildRun run = runChild(u"table"_s, state(), env);
    // Still 0, because the state holds the new contents even though the check of them failed.
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.status, FileOutcome::Status::SavedNotReread);
    QVERIFY2(run.reason.contains(u"Input/output error"_s), qPrintable(run.reason));
    QCOMPARE(readFile(state()), fresh);
}

// Kills real saves at random moments, without the fault library. It can therefore strike inside a
// call, where the sweep over calls does not, but what it hits differs from run to run.
void SaveFaultsTest::killedSaveLeavesTheOldOrTheNewFile()
{
    // 24 MiB, so that a save lasts long enough for a random delay to fall within it.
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
    // The length of one whole save in microseconds, start of the program included. The floor of
    // 1000 keeps the range of delays from shrinking to nothing.
    const qint64 whole = std::max<qint64>(1000, timer.nsecsElapsed() / 1000);
    QCOMPARE(readFile(state()), fresh);

    // A fixed seed repeats the delays, though not the exact points at which the kills land.
    QRandomGenerator random(15);
    const QRegularExpression stateFilter =
        QRegularExpression::fromWildcard(u"*.zs*"_s, Qt::CaseInsensitive);
    int leftOld = 0, leftNew = 0, torn = 0, leftovers = 0, killedAroundTheExchange = 0;
    constexpr int Runs = 25;
    for (int i = 0; i < Runs; ++i) {
        // Writing 24 MiB again is spared where the last kill came early enough to leave the old
        // bytes.
        if (i == 0 || readFile(state()) != old)
            writeFile(state(), old);
        QProcess saving;
        saving.start(child, {u"fields"_s, state()});
        QVERIFY(saving.waitForStarted());
        QThread::usleep(random.bounded(quint64(whole)));
        saving.kill();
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
            // A copy is excused only if it is hidden, escapes the filter of the open dialog and is
            // complete. Anything else, such as half a copy, counts as a leftover.
            if (entry.startsWith(u'.') && !stateFilter.match(entry).hasMatch() &&
                (held == fresh || held == old))
                ++killedAroundTheExchange;
            else
                ++leftovers;
            QFile::remove(leftover);
        }
    }
    qInfo("kill runs %d: old %d, new %d, torn %d, leftovers %d, whole hidden copies left by a "
          "kill around the exchange %d",
          Runs, leftOld, leftNew, torn, leftovers, killedAroundTheExchange);
    // How often the old or the new bytes remain depends on timing and is only printed. Torn files
    // and stray leftovers fail the test.
    QCOMPARE(torn, 0);
    QCOMPARE(leftovers, 0);
}

void SaveFaultsTest::saveKeepsWhatTheFileHasBesidesItsBytes_data()
{
    QTest::addColumn<int>("mode");
    // -1 leaves the owner and the group as the test program made them.
    QTest::addColumn<int>("owner");
    QTest::addColumn<int>("group");
    QTest::addColumn<bool>("byGroupMember");
    QTest::addColumn<bool>("hardLink");
    QTest::addColumn<QByteArray>("attribute");
    QTest::addColumn<QByteArray>("value");
    const QByteArray none;
    QTest::newRow("0444 saved by root") << 0444 << -1 << -1 << false << false << none << none;
    QTest::newRow("0000 saved by root") << 0000 << -1 << -1 << false << false << none << none;
    QTest::newRow("setuid, setgid, sticky") << 07755 << -1 << -1 << false << false << none << none;
    QTest::newRow("nobody:nogroup saved by root")
        << 0640 << 65534 << 65534 << false << false << none << none;
    QTest::newRow("0660 of another user saved by a group member")
        << 0660 << 1234 << 4321 << true << false << none << none;
    QTest::newRow("two hard links") << 0644 << -1 << -1 << false << true << none << none;
    // The length is given because the text has a zero byte at offset 13: measured as a C string,
    // the value would end there and the test would not notice a save that cut it short.
    QTest::newRow("user attribute")
        << 0644 << -1 << -1 << false << false << QByteArray("user.corvanta.note")
        << QByteArray("kept, with a \0 inside", 21);
    QTest::newRow("ACL group::r-- with mask rw-")
        << 0660 << -1 << -1 << false << false << QByteArray("system.posix_acl_access")
        << groupReadMaskReadWriteAcl();
}

void SaveFaultsTest::saveKeepsWhatTheFileHasBesidesItsBytes()
{
    QFETCH(int, mode);
    QFETCH(int, owner);
    QFETCH(int, group);
    QFETCH(bool, byGroupMember);
    QFETCH(bool, hardLink);
    QFETCH(QByteArray, attribute);
    QFETCH(QByteArray, value);
    // Only root writes a file whose mode bits refuse its owner reading or writing.
    if ((owner >= 0 || byGroupMember || (mode & 0600) != 0600) && geteuid() != 0)
        QSKIP("This case needs root: it gives the file another owner or takes its owner's "
              "reading or writing away.");

    const QByteArray old = randomBytes(StateSize, 16);
    const QByteArray fresh = patched(old, SaveCase::patches());
    writeFile(state(), old);
    const QByteArray name = QFile::encodeName(state());
    if (!attribute.isEmpty() && ::setxattr(name.constData(), attribute.constData(),
                                           value.constData(), size_t(value.size()), 0) != 0)
        QSKIP(qPrintable(u"The test folder's file system holds no %1: %2"_s.arg(
            QString::fromLatin1(attribute), qt_error_string(errno))));
    // Has to come before the chmod, because changing the owner can clear the setuid and setgid
    // bits.
    if (owner >= 0)
        QCOMPARE(::chown(name.constData(), uid_t(owner), gid_t(group)), 0);
    // Skipped for the ACL row, where a chmod would rewrite the mask. There the mode follows from
    // the ACL, and the row's 0660 is not applied.
    if (!attribute.startsWith("system.posix_acl"))
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    if (hardLink)
        QCOMPARE(
            ::link(name.constData(), QFile::encodeName(m_folder + u"/other.zst"_s).constData()), 0);
    // Taken after the whole setup, so that it holds exactly what the save has to keep.
    struct stat before = {};
    QCOMPARE(::stat(name.constData(), &before), 0);
    const QMap<QByteArray, QByteArray> attributesBefore = attributesOf(state());

    const QString target = state();
    // The privileges given up here cannot be regained, so it happens in a child and the later rows
    // keep root.
    const int code = exitCodeInChild([&] {
        if (byGroupMember) {
            const gid_t groups[] = {gid_t(group)};
            // The child belongs to the file's group only through its supplementary groups, as its
            // own ids become 65534. Both folders are opened to it first, and setuid comes last
            // because the calls before it need root. Code 3 means that this setup failed, not the
            // save.
            if (::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) != 0 ||
                ::chmod(QFile::encodeName(m_folder).constData(), 0777) != 0 ||
                ::setgroups(1, groups) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                return 3;
        }
        const FileOutcome outcome = StateFile::writePatches(target, SaveCase::patches());
        // The exit code has no room for the reason, so it goes to the error output.
        if (!outcome.isDone())
            std::fprintf(stderr, "%s\n", qPrintable(outcome.reason()));
        return outcome.isDone() ? 0 : 1;
    });
    QCOMPARE(code, 0);

    struct stat after = {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(attributesOf(state()), attributesBefore);
    QCOMPARE(readFile(state()), fresh);
    // Both names must still lead to one file. A copy renamed over game.zst would leave other.zst
    // with the old bytes.
    if (hardLink) {
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFile(m_folder + u"/other.zst"_s), fresh);
    }
    QCOMPARE(entriesOf(m_folder).size(), hardLink ? 2 : 1);
}

void SaveFaultsTest::fullDiskIsReportedAndChangesNothing_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<qint64>("patchAt");
    QTest::newRow("replaced through a temporary file") << false << qint64(100);
    // The 12000 old bytes take three pages of 4096, which end at 12288. Offset 16000 lies in the
    // fourth, so the write needs a page that the full disk cannot give.
    QTest::newRow("written in place, extending it") << true << qint64(16000);
}

void SaveFaultsTest::fullDiskIsReportedAndChangesNothing()
{
    QFETCH(bool, inPlace);
    QFETCH(qint64, patchAt);
    const QByteArray folder = QFile::encodeName(m_folder);
    // Mounting needs privileges that many test runs lack, so a refusal skips the row.
    if (::mount("corvanta", folder.constData(), "tmpfs", 0, "size=64k") != 0)
        QSKIP(qPrintable(u"Cannot mount a small tmpfs here (%1), so no disk can be filled."_s.arg(
            qt_error_string(errno))));
    // Runs on each way out of the function, failed checks included, before the temporary folder is
    // deleted. MNT_DETACH takes the mount away even if something still has it open.
    const auto unmount = qScopeGuard([&] { ::umount2(folder.constData(), MNT_DETACH); });

    const QByteArray old = randomBytes(12000, 17);
    writeFile(state(), old);
    // The second name forces the save in place, since a renamed copy would part the two names.
    if (inPlace)
        QCOMPARE(::link(QFile::encodeName(state()).constData(),
                        QFile::encodeName(m_folder + u"/other.zst"_s).constData()),
                 0);
    {
        QFile filler(m_folder + u"/filler"_s);
        // Unbuffered, so that a full disk shows in the result of the write itself and not in some
        // later flush.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray page(4096, 'f');
        // Whole pages first for speed, then single bytes until not even one more fits.
        while (filler.write(page) == page.size()) {
        }
        while (filler.write("f", 1) == 1) {
        }
    }
    const QStringList before = entriesOf(m_folder);

    // Runs in the test process with no fault library: the error comes from the file system itself.
    const FileOutcome outcome = StateFile::writePatches(state(), {{patchAt, "new bytes"}});
    QVERIFY(outcome.isFailed());
    QCOMPARE(outcome.problem(), FileOutcome::Problem::NoRoom);
    QVERIFY2(outcome.reason().contains(u"No space left on device"_s), qPrintable(outcome.reason()));
    QVERIFY2(!outcome.reason().contains(state()), qPrintable(outcome.reason()));
    QCOMPARE(readFile(state()), old);
    // The filler and the second name belong to the list taken before, so this finds both a
    // leftover copy and a file that went missing.
    QCOMPARE(entriesOf(m_folder), before);
}

void SaveFaultsTest::copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter_data()
{
    // Each row: the calls that must come in this order, and the calls that write the new
    // contents, none of which may come after the first of those.
    QTest::addColumn<QString>("route");
    QTest::addColumn<QStringList>("inOrder");
    // Owner, mode and attributes count as contents too: set after the sync, they could be lost in
    // a crash that the bytes survive.
    const QStringList copyWrites = {u"pwrite"_s, u"ftruncate"_s, u"fchown"_s, u"fchmod"_s,
                                    u"fsetxattr"_s};
    QTest::addColumn<QStringList>("writes");
    QTest::newRow("unnamed temporary")
        << u"unnamed temporary"_s
        << QStringList{u"fsync(file)"_s, u"linkat"_s, u"renameat2"_s, u"fsync(folder)"_s}
        << copyWrites;
    QTest::newRow("named temporary")
        << u"named temporary"_s << QStringList{u"fsync(file)"_s, u"renameat2"_s, u"fsync(folder)"_s}
        << copyWrites;
    // No name changes on this route, so there is no rename to order and no folder to sync.
    QTest::newRow("in place") << u"in place"_s << QStringList{u"fdatasync"_s}
                              << QStringList{u"pwrite"_s, u"ftruncate"_s, u"fallocate"_s};
}

void SaveFaultsTest::copyIsSyncedBeforeItTakesTheNameAndTheFolderAfter()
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

    // Each search starts behind the last hit. A call that is absent gives -1, which is not greater
    // than `at` even at the start, so absence and wrong order fail alike.
    qsizetype at = -1;
    for (const QString &call : inOrder) {
        const qsizetype found = run.order.indexOf(call, at + 1);
        QVERIFY2(found > at, qPrintable(call + u" missing or out of order in "_s + order));
        at = found;
    }
    const qsizetype firstSync = run.order.indexOf(inOrder.first());
    // A sync with no write before it would satisfy the order above and yet secure nothing.
    QVERIFY2(run.order.indexOf(u"pwrite"_s) >= 0 && run.order.indexOf(u"pwrite"_s) < firstSync,
             qPrintable(order));
    // From the first sync to the end of the save, so a late write fails the row even if another
    // sync follows it.
    for (qsizetype i = firstSync; i < run.order.size(); ++i)
        QVERIFY2(!writes.contains(run.order.at(i)), qPrintable(order));
    // An owner that cannot be given sends the save in place, which needs no new blocks: that
    // must be known before the copy fills the disk.
    if (route != u"in place"_s)
        QVERIFY2(run.order.indexOf(u"fchown"_s) >= 0 &&
                     run.order.indexOf(u"fchown"_s) < run.order.indexOf(u"pwrite"_s),
                 qPrintable(order));
}

void SaveFaultsTest::killAtEveryCallLeavesTheOldOrTheNewFile_data()
{
    QTest::addColumn<QString>("route");
    // False only where the file itself is overwritten. The other checks of the sweep hold for all
    // three routes.
    QTest::addColumn<bool>("mustStayWhole");
    QTest::newRow("unnamed temporary") << u"unnamed temporary"_s << true;
    QTest::newRow("named temporary") << u"named temporary"_s << true;
    // Writes that are not one step cannot promise a whole file: this row counts.
    QTest::newRow("in place") << u"in place"_s << false;
}

void SaveFaultsTest::killAtEveryCallLeavesTheOldOrTheNewFile()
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

    // The child now dies at the chosen call instead of getting an error from it, so nothing can be
    // cleaned up or put back.
    env.insert(u"CORVANTA_FAULT_MODE"_s, u"kill"_s);
    int leftOld = 0, leftNew = 0, hiddenWhole = 0, hiddenPart = 0;
    QStringList torn, strays, mixed, grewEarly;
    for (long n = 1; n <= counted.calls; ++n) {
        writeFile(state(), old);
        env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(n));
        const ChildRun run = runChild(u"fields"_s, state(), env);
        // Guards the sweep: a child that ended normally was not killed, and its file would say
        // nothing about the call.
        QVERIFY2(run.exitCode == -1, qPrintable(u"call %1 was not killed"_s.arg(n)));
        const QByteArray now = readFile(state());
        leftOld += now == old;
        leftNew += now == fresh;
        if (now != old && now != fresh)
            torn.append(QString::number(n));
        // Torn or not, each byte is the old or the new one, and the file grows only once
        // every patch within the old length holds its new bytes.
        for (qsizetype at : differingOffsets(now, fresh)) {
            // Excuses bytes missing at the end while the file is growing. With 300000 old bytes,
            // 300010 new ones and 300004 present, offset 300004 is excused. A file shorter than
            // the old one is not.
            const bool cutShort = at >= now.size() && now.size() >= old.size();
            // A byte that is not the new one must be the old one. Past the old length there is no
            // old byte to fall back on, so a wrong byte there counts as mixed.
            if (!cutShort && (at >= now.size() || at >= old.size() || now.at(at) != old.at(at))) {
                mixed.append(u"%1 at %2"_s.arg(n).arg(at));
                // One offset per call is enough for the message.
                break;
            }
        }
        // Compares only the part within the old length. A longer file in which that part is not
        // yet new was extended too soon.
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
            // Each call must be judged by its own remains, not by those of the kill before it.
            QFile::remove(m_folder + u'/' + entry);
        }
    }
    qInfo("%s: killed at each of %ld calls: old %d, new %d, torn %lld, whole hidden copies %d, "
          "hidden parts of a copy %d",
          qPrintable(route), counted.calls, leftOld, leftNew, torn.size(), hiddenWhole, hiddenPart);
    QVERIFY2(strays.isEmpty(), qPrintable(strays.join(u' ')));
    QVERIFY2(mixed.isEmpty(), qPrintable(u"neither old nor new bytes: "_s + mixed.join(u',')));
    QVERIFY2(grewEarly.isEmpty(),
             qPrintable(u"longer before the patches were in place: "_s + grewEarly.join(u',')));
    // In place, torn files are counted and printed but accepted. The checks above still limit what
    // they may look like.
    if (mustStayWhole)
        QVERIFY2(torn.isEmpty(), qPrintable(u"torn by a kill at call "_s + torn.join(u',')));
}

void SaveFaultsTest::anotherProgramDuringTheSaveKeepsItsBytes_data()
{
    QTest::addColumn<QString>("meanwhile");
    QTest::addColumn<QString>("route");
    for (const char *route : {"unnamed temporary", "named temporary", "in place"})
        QTest::addRow("another of our saves, %s", route)
            << u"our save"_s << QString::fromLatin1(route);
    QTest::addRow("a write without a lock") << u"plain write"_s << u"unnamed temporary"_s;
    QTest::addRow("a write without a lock, no exchange") << u"plain write"_s << u"no exchange"_s;
    QTest::addRow("another file renamed over it") << u"renamed over"_s << u"unnamed temporary"_s;
    QTest::addRow("another file renamed over it, no exchange")
        << u"renamed over"_s << u"no exchange"_s;
    QTest::addRow("deleted and made again") << u"made again"_s << u"unnamed temporary"_s;
    QTest::addRow("deleted") << u"deleted"_s << u"unnamed temporary"_s;
}

// One save sits in its sync, holding its lock, while another program works on the state; the
// state then holds both programs' bytes, or the save says that the state is gone.
void SaveFaultsTest::anotherProgramDuringTheSaveKeepsItsBytes()
{
    QFETCH(QString, meanwhile);
    QFETCH(QString, route);
    const QByteArray old = randomBytes(StateSize, 20);
    writeFile(state(), old);
    // Beside the watched folder, so that it is not taken for a leftover of the save.
    const QString fifo = m_dir->filePath(u"hold"_s);
    QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

    // "no exchange" is not a route that environmentFor knows. It is the unnamed temporary with
    // renameat2 refused by the variables set below.
    QProcessEnvironment env =
        environmentFor(route == u"no exchange"_s ? u"unnamed temporary"_s : route);
    if (route == u"no exchange"_s) {
        env.insert(u"CORVANTA_FAULT_CALL"_s, u"renameat2"_s);
        env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, u"EINVAL"_s);
    }
    // Only the first save is held. The second environment is built from `env`, or the other save
    // would stop at the FIFO as well.
    QProcessEnvironment held = env;
    held.insert(u"CORVANTA_FAULT_HOLD"_s, fifo);
    QProcess first;
    startChild(first, u"fields"_s, state(), held);
    // Opening the FIFO for writing waits for the held save to open it for reading.
    int hold = -1;
    // Without a reader, a non-blocking open for writing fails with ENXIO instead of waiting. The
    // loop can thus poll, and it notices a child that ended before its sync where a blocking open
    // would hang.
    while ((hold = ::open(QFile::encodeName(fifo).constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) <
           0) {
        QVERIFY2(errno == ENXIO, qPrintable(qt_error_string(errno)));
        QVERIFY2(first.state() != QProcess::NotRunning || !first.waitForFinished(0),
                 "the save ended before its sync");
        QTest::qWait(5);
    }

    QByteArray expected = old;
    QProcess second;
    QProcessEnvironment secondEnv = env;
    // Both children run at once, so each needs a report of its own.
    secondEnv.insert(u"CORVANTA_FAULT_REPORT"_s, m_dir->filePath(u"second report"_s));
    if (meanwhile == u"our save"_s) {
        startChild(second, u"other"_s, state(), secondEnv);
        expected = patched(expected, SaveCase::otherPatches());
        // It waits for the lock, or, with none, saves at once.
        while (second.state() != QProcess::NotRunning &&
               !readFile(u"/proc/locks"_s).contains("->")) {
            // The kernel puts -> before a lock request that is waiting, so finding it shows that
            // the second save has met the lock.
            second.waitForFinished(5);
        }
    } else if (meanwhile == u"plain write"_s) {
        // The emulator's own save: other bytes, and a longer file.
        QFile file(state());
        // Opened for reading too, because writing alone would empty the file. Leaving this block
        // closes the file and flushes its bytes before the held save is let go.
        QVERIFY(file.open(QIODevice::ReadWrite));
        QVERIFY(file.seek(50000) && file.write("emulator") == 8);
        QVERIFY(file.seek(old.size()) && file.write("more of the emulator's") == 22);
        expected.replace(50000, 8, "emulator");
        expected.append("more of the emulator's");
    } else if (meanwhile == u"renamed over"_s || meanwhile == u"made again"_s) {
        expected = randomBytes(StateSize, 21);
        const QString other = m_dir->filePath(u"other.zst"_s);
        // The replacement is written in full before it takes the name. Renaming over swaps the
        // files in one step, while the other way leaves a moment without any state.
        writeFile(meanwhile == u"renamed over"_s ? other : state() + u".new"_s, expected);
        if (meanwhile == u"renamed over"_s) {
            QVERIFY(::rename(QFile::encodeName(other).constData(),
                             QFile::encodeName(state()).constData()) == 0);
        } else {
            QVERIFY(QFile::remove(state()));
            QVERIFY(QFile::rename(state() + u".new"_s, state()));
        }
    } else {
        QVERIFY(QFile::remove(state()));
    }
    ::close(hold);

    // Waited for only after the hold is closed, as the held save could otherwise sit in its sync
    // until the timeout.
    const ChildRun firstRun = resultOf(first, held);
    // A deleted state must not come back: the save reports it as missing and leaves neither the
    // file nor its copy.
    if (meanwhile == u"deleted"_s) {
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
    // The held save has to apply its patches to what the other program left, not to the bytes it
    // first read. For two of our own saves either may land last, so this expectation needs the two
    // sets of patches not to overlap.
    expected = patched(expected, SaveCase::patches());
    const QByteArray now = readFile(state());
    // Checked first, so that a wrong length is reported as such and not as an offset.
    QCOMPARE(now.size(), expected.size());
    if (now != expected)
        QFAIL(qPrintable(u"bytes differ at %1"_s.arg(differingOffsets(now, expected).first())));
    QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
}

void SaveFaultsTest::twoEditorsStartedTogetherBothLand_data()
{
    QTest::addColumn<QString>("route");
    for (const char *route : {"unnamed temporary", "named temporary", "in place"})
        QTest::addRow("%s", route) << QString::fromLatin1(route);
}

// As a player who presses Ctrl+S in two editors at nearly the same moment: no hold, so the
// two saves meet wherever the scheduler lets them, round after round.
void SaveFaultsTest::twoEditorsStartedTogetherBothLand()
{
    QFETCH(QString, route);
    // Large enough that copying it takes longer than starting the second program.
    constexpr int Rounds = 20;
    // 16 MiB.
    const QByteArray old = randomBytes(16 << 20, 23);
    // One expected result serves whichever save comes last, which again needs patches that do not
    // overlap.
    const QByteArray expected =
        patched(patched(old, SaveCase::otherPatches()), SaveCase::patches());
    const QProcessEnvironment env = environmentFor(route);
    QProcessEnvironment otherEnv = env;
    // Separate reports, or one child's could be removed or overwritten by the other's.
    otherEnv.insert(u"CORVANTA_FAULT_REPORT"_s, m_dir->filePath(u"other report"_s));
    QStringList lost;
    for (int round = 0; round < Rounds; ++round) {
        writeFile(state(), old);
        QProcess first, second;
        startChild(first, u"fields"_s, state(), env);
        startChild(second, u"other"_s, state(), otherEnv);
        const ChildRun firstRun = resultOf(first, env);
        const ChildRun secondRun = resultOf(second, otherEnv);
        QVERIFY2(firstRun.status == FileOutcome::Status::Done, qPrintable(firstRun.reason));
        QVERIFY2(secondRun.status == FileOutcome::Status::Done, qPrintable(secondRun.reason));
        // A lost save does not end the test at once, so that the message can tell how many of the
        // rounds lost one.
        if (readFile(state()) != expected)
            lost.append(QString::number(round));
        QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
    }
    qInfo("%s: two editors saving at once, %d rounds, one save lost in %lld", qPrintable(route),
          Rounds, lost.size());
    QVERIFY2(lost.isEmpty(), qPrintable(u"lost a save in rounds "_s + lost.join(u',')));
}

void SaveFaultsTest::systemAnswersThatTakeAnotherRoute_data()
{
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");
    QTest::addColumn<FileOutcome::Status>("status");
    // Tells by the inode which route was taken: kept where the state itself was written, new where
    // a copy took its name.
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
    // The one refusal of renameat2 in this table that keeps the save on a copy. The others make it
    // fall back to writing in place.
    QTest::newRow("no exchange on this file system")
        << u"renameat2"_s << u"EINVAL"_s << Status::Done << false;
    QTest::newRow("close interrupted after the sync")
        << u"close"_s << u"EINTR"_s << Status::Done << false;
    // The new contents already have the name, so the save may not claim failure. It may not
    // promise that they survive a crash either.
    QTest::newRow("folder sync failed after the rename")
        << u"fsync(folder)"_s << u"EIO"_s << Status::SavedUnconfirmed << false;
}

void SaveFaultsTest::systemAnswersThatTakeAnotherRoute()
{
    QFETCH(QString, call);
    QFETCH(QString, error);
    QFETCH(FileOutcome::Status, status);
    QFETCH(bool, inPlace);
    const QByteArray old = randomBytes(StateSize, 22);
    writeFile(state(), old);
    // The old inode has to be known before the child can replace it.
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(state()).constData(), &before), 0);
    QProcessEnvironment env = environment();
    env.insert(u"CORVANTA_FAULT_CALL"_s, call);
    env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, error);
    const ChildRun run = runChild(u"fields"_s, state(), env);

    QCOMPARE(run.status, status);
    // Shows that the refusal really happened, as the status alone would also fit a save that never
    // made the call.
    QVERIFY2(run.failedCall == call, qPrintable(run.order.join(u',')));
    // The system's text for EIO, the error of the one row with this status, must reach the reason.
    if (status == FileOutcome::Status::SavedUnconfirmed)
        QVERIFY2(run.reason.contains(u"Input/output error"_s), qPrintable(run.reason));
    QCOMPARE(readFile(state()), patched(old, SaveCase::patches()));
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(state()).constData(), &after), 0);
    QCOMPARE(after.st_ino == before.st_ino, inPlace);
    QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
}

void SaveFaultsTest::answersThatNeedNotFailTheSave_data()
{
    QTest::addColumn<QString>("route");
    QTest::addColumn<QString>("call");
    QTest::addColumn<QString>("error");
    QTest::addColumn<QString>("times"); // how many of the calls fail; empty: all
    // For the rows with two interruptions, 3 is reached only if the save makes the call again
    // after each of them.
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

void SaveFaultsTest::answersThatNeedNotFailTheSave()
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
    // Without the variable no limit is given, and each try at the call is refused.
    if (!times.isEmpty())
        env.insert(u"CORVANTA_FAULT_CALL_TIMES"_s, times);
    const ChildRun run = runChild(u"fields"_s, state(), env);
    // Checked before the status, so that a Done that met no fault is not taken for a recovery.
    QVERIFY2(run.failedCall == call, qPrintable(run.order.join(u',')));
    QVERIFY2(run.status == FileOutcome::Status::Done, qPrintable(run.reason));
    QVERIFY2(run.order.count(call) >= madeAtLeast, qPrintable(run.order.join(u',')));
    QCOMPARE(readFile(state()), patched(old, SaveCase::patches()));
    // Repeating a call must not leave a second copy in the folder.
    QCOMPARE(entriesOf(m_folder), QStringList{u"game.zst"_s});
}

QTEST_MAIN(SaveFaultsTest)
#include "tst_savefaults.moc"
