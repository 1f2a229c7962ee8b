#include "bytefixtures.h"
#include "contracttable.h"
#include "memoryprimitives.h"
#include "stateengine.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cstdio>
#include <cstdlib>
#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

using namespace Qt::StringLiterals;
using namespace ContractTable;
using TestSupport::readFile;
using TestSupport::writeFile;

namespace {

// The route's save of a row, on the system's primitives or on those that refuse a copy.
FileOutcome saveOnSystem(const QByteArray &path, const Row &row, bool inPlace)
{
    InPlaceOnly refusingCopies(StateSystem::native());
    StatePrimitives &system =
        inPlace ? static_cast<StatePrimitives &>(refusingCopies) : StateSystem::native();
    return StateFile::writePatches(path, row.patches, {}, system);
}

// What a save may leave: the old bytes where it failed, the new ones where it says it saved.
QString wrongAfter(const FileOutcome &outcome, const QByteArray &now, const Row &row)
{
    // Asked first, so that a save which reports a later trouble but does hold the new contents is
    // still judged by the new bytes.
    if (outcome.holdsNewContents())
        return now == expectedOf(row) ? QString() : u"said saved, but holds other bytes"_s;
    // Even an honest warning counts as wrong here: after a single fault the save can still put the
    // old bytes back.
    if (outcome.mayBeDamaged())
        return u"one fault left a file that may be damaged"_s;
    if (now != row.old)
        return u"failed (%1), but the file changed"_s.arg(outcome.reason());
    return outcome.reason().isEmpty() ? u"failed without a reason"_s : QString();
}

} // namespace

// One table of saves, run against primitives in memory that can fail at any call and against
// the system's own; each row by a copy and in place.
class SaveContractTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void memoryWritesTheTable_data() { addRows(); }
    void memoryWritesTheTable();
    void memoryWaitsForWhatHoldsTheStateBackForAMoment_data();
    void memoryWaitsForWhatHoldsTheStateBackForAMoment();
    void memoryLoadWaitsForAHolderButNotForAnEmptyName_data();
    void memoryLoadWaitsForAHolderButNotForAnEmptyName();
    void memoryFaultAtEveryCallLeavesTheOldOrTheNewBytes_data() { addRows(); }
    void memoryFaultAtEveryCallLeavesTheOldOrTheNewBytes();
    void memoryWriteOfAnotherProgramAroundTheExchangeStays_data();
    void memoryWriteOfAnotherProgramAroundTheExchangeStays();
    void systemWritesTheTable_data() { addRows(); }
    void systemWritesTheTable();
    void systemFaultAtEveryWriteLeavesTheOldOrTheNewBytes_data() { addRows(); }
    void systemFaultAtEveryWriteLeavesTheOldOrTheNewBytes();
    void systemFailingCloseIsReported_data();
    void systemFailingCloseIsReported();
    void systemPastAFileSizeLimitChangesNothing_data();
    void systemPastAFileSizeLimitChangesNothing();
};

// Each row is written again where another program holds the state back for a moment (on
// Linux, a lease that the open began to break): the save opens it again until it can, and the
// load that reads it back does too.
void SaveContractTest::memoryWritesTheTable()
{
    QFETCH(int, row);
    QFETCH(bool, inPlace);
    const Row r = rows().at(row);
    for (const int heldBack : {0, 3}) {
        MemoryPrimitives memory;
        memory.put("state", r.old);
        memory.refuseCopies(inPlace);
        memory.holdBack(heldBack);
        const FileOutcome outcome = StateFile::writePatches("state", r.patches, {}, memory);
        QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
        QCOMPARE(memory.bytesOf("state"), expectedOf(r));
        QCOMPARE(memory.names(), QList<QByteArray>{"state"});
        memory.holdBack(heldBack);
        QByteArray head(4, '\0');
        const StateEngine::Target target{0, {head.data(), size_t(head.size())}};
        const FileOutcome load =
            StateEngine::load(memory, "state", {&target, 1}, StateFile::Reading::AfterSave);
        QVERIFY2(load.isDone(), qPrintable(load.reason()));
        QCOMPARE(head, expectedOf(r).first(4));
    }
}

void SaveContractTest::memoryWaitsForWhatHoldsTheStateBackForAMoment_data()
{
    using Fact = Fault::Fact;
    enum Times { ForGood = -1, AMoment = 3 };
    QTest::addColumn<Fact>("fact");
    QTest::addColumn<QByteArray>("call");
    QTest::addColumn<int>("times");
    QTest::addColumn<FileOutcome::Status>("status");
    QTest::addColumn<bool>("byCopy");
    QTest::addColumn<int>("files");
    const FileOutcome::Status saved = FileOutcome::Status::Done;
    const FileOutcome::Status failed = FileOutcome::Status::Failed;
    QTest::newRow("a lease, at the open")
        << Fact::Busy << "openForWriting"_ba << int(AMoment) << saved << true << 1;
    QTest::newRow("a scanner, at the open")
        << Fact::Held << "openForWriting"_ba << int(AMoment) << saved << true << 1;
    QTest::newRow("another save's renames, at the open")
        << Fact::NameVacant << "openForWriting"_ba << int(AMoment) << saved << true << 1;
    QTest::newRow("a scanner, at the replacement")
        << Fact::Held << "takePlace"_ba << int(AMoment) << saved << true << 1;
    QTest::newRow("a scanner, on the old file")
        << Fact::Held << "removeOld"_ba << int(AMoment) << saved << true << 1;
    // Past the wait: a holder of the state is told, an empty name is a missing state.
    QTest::newRow("a scanner that keeps the state")
        << Fact::Held << "openForWriting"_ba << int(ForGood) << failed << false << 1;
    QTest::newRow("a name that stays empty")
        << Fact::NameVacant << "openForWriting"_ba << int(ForGood) << failed << false << 1;
    // A program that keeps the state at the replacement would go on writing into the old
    // file: the patches go in place, and the copy goes.
    QTest::newRow("a scanner that keeps the state at the replacement")
        << Fact::Held << "takePlace"_ba << int(ForGood) << saved << false << 1;
    // The new contents are in place and synced: the old file is a leftover of a later save.
    QTest::newRow("a scanner that keeps the old file")
        << Fact::Held << "removeOld"_ba << int(ForGood) << saved << true << 2;
}

// Another program holds a call of the save back: for a moment, or past the engine's wait.
void SaveContractTest::memoryWaitsForWhatHoldsTheStateBackForAMoment()
{
    QFETCH(Fault::Fact, fact);
    QFETCH(QByteArray, call);
    QFETCH(int, times);
    QFETCH(FileOutcome::Status, status);
    QFETCH(bool, byCopy);
    QFETCH(int, files);
    const Row r = rows().at(0);
    MemoryPrimitives memory;
    memory.put("state", r.old);
    const QByteArray identity = memory.lookOf(*memory.files().value("state")).identity;
    memory.holdBack(times, fact, call.constData());
    const FileOutcome outcome = StateFile::writePatches("state", r.patches, {}, memory);
    QCOMPARE(outcome.status(), status);
    QCOMPARE(memory.bytesOf("state"), outcome.isDone() ? expectedOf(r) : r.old);
    if (outcome.isFailed())
        QCOMPARE(outcome.reason(), u"held back"_s);
    QCOMPARE(memory.lookOf(*memory.files().value("state")).identity != identity, byCopy);
    QCOMPARE(memory.names().size(), files);
}

void SaveContractTest::memoryLoadWaitsForAHolderButNotForAnEmptyName_data()
{
    QTest::addColumn<Fault::Fact>("fact");
    QTest::addColumn<bool>("loaded");
    QTest::addColumn<int>("calls");
    QTest::newRow("a lease") << Fault::Fact::Busy << true << 3;
    QTest::newRow("a scanner") << Fault::Fact::Held << true << 3;
    // A player who chose a file that is gone hears so at once.
    QTest::newRow("an empty name") << Fault::Fact::NameVacant << false << 1;
}

void SaveContractTest::memoryLoadWaitsForAHolderButNotForAnEmptyName()
{
    QFETCH(Fault::Fact, fact);
    QFETCH(bool, loaded);
    QFETCH(int, calls);
    MemoryPrimitives memory;
    memory.put("state", rows().at(0).old);
    memory.failAt(0);
    memory.holdBack(2, fact);
    QByteArray head(4, '\0');
    const StateEngine::Target target{0, {head.data(), size_t(head.size())}};
    const FileOutcome load =
        StateEngine::load(memory, "state", {&target, 1}, StateFile::Reading::Load);
    QCOMPARE(load.isDone(), loaded);
    QCOMPARE(memory.order().count("openForWriting"), calls);
}

void SaveContractTest::memoryFaultAtEveryCallLeavesTheOldOrTheNewBytes()
{
    QFETCH(int, row);
    QFETCH(bool, inPlace);
    const Row r = rows().at(row);
    MemoryPrimitives memory;
    memory.refuseCopies(inPlace);
    memory.put("state", r.old);
    QVERIFY(StateFile::writePatches("state", r.patches, {}, memory).isDone());
    const int calls = memory.calls();
    QStringList wrong;
    for (int call = 1; call <= calls; ++call) {
        memory.put("state", r.old);
        memory.failAt(call);
        const FileOutcome outcome = StateFile::writePatches("state", r.patches, {}, memory);
        QString fault = wrongAfter(outcome, memory.bytesOf("state"), r);
        if (outcome.isFailed() && memory.names() != QList<QByteArray>{"state"})
            fault += u" left a copy"_s;
        if (!fault.isEmpty())
            wrong.append(u"call %1: %2"_s.arg(call).arg(fault));
        memory.files().removeIf([](const auto &entry) { return entry.key() != "state"; });
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void SaveContractTest::memoryWriteOfAnotherProgramAroundTheExchangeStays_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("afterExchange");
    const QList<Row> all = rows();
    for (qsizetype i = 0; i < all.size(); ++i) {
        QTest::addRow("%s, just before the exchange", all.at(i).name) << int(i) << 0;
        // A program whose open found the name before the exchange writes into the old file.
        QTest::addRow("%s, just after the exchange", all.at(i).name) << int(i) << 1;
    }
}

// Another program that holds the state writes outside the patches as the copy is about to take
// the state's name, or has just taken it: the save must not leave that write in a file that
// lost the name.
void SaveContractTest::memoryWriteOfAnotherProgramAroundTheExchangeStays()
{
    QFETCH(int, row);
    QFETCH(int, afterExchange);
    const Row r = rows().at(row);
    const FilePatch other{24, "emu!"};
    MemoryPrimitives memory;
    memory.put("state", r.old);
    memory.failAt(0);
    QVERIFY(StateFile::writePatches("state", r.patches, {}, memory).isDone());
    const qsizetype exchange = memory.order().indexOf("takePlace");
    QVERIFY(exchange >= 0);

    memory.put("state", r.old);
    memory.failAt(0);
    memory.anotherWriterAt(int(exchange) + 1 + afterExchange, "state", other.offset, other.bytes);
    const FileOutcome outcome = StateFile::writePatches("state", r.patches, {}, memory);
    QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
    Row withOther = r;
    withOther.old.replace(other.offset, other.bytes.size(), other.bytes);
    QCOMPARE(memory.bytesOf("state"), expectedOf(withOther));
    QCOMPARE(memory.names(), QList<QByteArray>{"state"});
}

void SaveContractTest::systemWritesTheTable()
{
    QFETCH(int, row);
    QFETCH(bool, inPlace);
    const Row r = rows().at(row);
    QTemporaryDir dir;
    const QString path = dir.filePath(u"game.zst"_s);
    writeFile(path, r.old);
    const FileOutcome outcome = saveOnSystem(QFile::encodeName(path), r, inPlace);
    QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
    QCOMPARE(readFile(path), expectedOf(r));
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"game.zst"_s});
}

// The fault library fails the Nth write-like call of a child that saves the row, from the
// first call to the last; it reaches Linux's calls and Qt's over them alike.
void SaveContractTest::systemFaultAtEveryWriteLeavesTheOldOrTheNewBytes()
{
#ifndef CORVANTA_FAULTINJECT_PATH
    QSKIP("the fault library reaches only the Linux builds");
#else
    QFETCH(int, row);
    QFETCH(bool, inPlace);
    const Row r = rows().at(row);
    QTemporaryDir dir;
    // Both the folder that the library is told to watch and the path that is saved derive from
    // this one spelling, with symbolic links resolved.
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString path = folder + u"/game.zst"_s;
    const QString report = dir.filePath(u"report"_s) + u"-outside"_s;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The loader places this library before the C library, so its versions of the calls are found
    // first. AddressSanitizer would refuse to start behind another library, hence the option after
    // it.
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(CORVANTA_FAULTINJECT_PATH));
    env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
    env.insert(u"CORVANTA_FAULT_DIR"_s, folder);
    // Lies outside the watched folder, and the process id keeps test programs that run at once
    // from sharing a report.
    env.insert(u"CORVANTA_FAULT_REPORT"_s, QDir::tempPath() + u"/contract-report-"_s +
                                               QString::number(QCoreApplication::applicationPid()));
    env.insert(u"CORVANTA_FAULT_ERRNO"_s, u"EIO"_s);
    // Saves once in a child and returns what went wrong, or an empty string. With `at` 0 no call
    // fails, and the report's count comes back through `calls`, which is left alone if the report
    // has no such line.
    const auto run = [&](long at, long *calls) {
        writeFile(path, r.old);
        env.insert(u"CORVANTA_FAULT_AT"_s, QString::number(at));
        QProcess child;
        child.setProcessEnvironment(env);
        child.start(QCoreApplication::applicationFilePath(),
                    {u"--save"_s, QString::number(row), inPlace ? u"1"_s : u"0"_s, path});
        if (!child.waitForFinished(60000))
            return u"did not finish"_s;
        // Split into lines because the test below looks for a line that is exactly "damaged", not
        // for the word within another text.
        const QList<QByteArray> said = child.readAllStandardOutput().split('\n');
        for (const QByteArray &line : readFile(env.value(u"CORVANTA_FAULT_REPORT"_s)).split('\n'))
            if (line.startsWith("calls="))
                *calls = line.mid(6).toLong();
        const bool saved = child.exitCode() == 0, damaged = said.contains("damaged");
        const QByteArray now = readFile(path);
        if (damaged)
            return u"one fault left a file that may be damaged"_s;
        // Exit code 0 is the child's claim that the file holds the new contents, so the code
        // decides which bytes are expected.
        if (saved ? now != expectedOf(r) : now != r.old)
            return saved ? u"said saved, but holds other bytes"_s : u"failed, but changed"_s;
        return QString();
    };
    long calls = 0;
    QCOMPARE(run(0, &calls), QString());
    // Zero calls would mean that the library saw nothing, and the loop below would then pass
    // without a single fault.
    QVERIFY(calls > 0);
    QStringList wrong;
    for (long at = 1; at <= calls; ++at) {
        // The bound stays the count of the run without faults. A run that fails early makes a
        // different number of calls.
        long ignored = 0;
        if (const QString fault = run(at, &ignored); !fault.isEmpty())
            wrong.append(u"call %1: %2"_s.arg(at).arg(fault));
    }
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
#endif
}

void SaveContractTest::systemFailingCloseIsReported_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("error");
    for (const bool inPlace : {false, true})
        for (const char *error : {"EIO", "ENOSPC", "EFBIG"})
            QTest::addRow("%s, %s", inPlace ? "in place" : "copy", error)
                << inPlace << QString::fromLatin1(error);
}

// The close of the file that carries the save comes after its sync: the new bytes stand, but
// the system could not confirm them, and the save says so.
void SaveContractTest::systemFailingCloseIsReported()
{
#ifndef CORVANTA_FAULTINJECT_PATH
    QSKIP("the fault library reaches only the Linux builds");
#else
    QFETCH(bool, inPlace);
    QFETCH(QString, error);
    const Row r = rows().front();
    QTemporaryDir dir;
    const QString folder = QDir(dir.path()).canonicalPath();
    const QString path = folder + u"/game.zst"_s;
    writeFile(path, r.old);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(CORVANTA_FAULTINJECT_PATH));
    env.insert(u"ASAN_OPTIONS"_s, env.value(u"ASAN_OPTIONS"_s) + u":verify_asan_link_order=0"_s);
    env.insert(u"CORVANTA_FAULT_DIR"_s, folder);
    env.insert(u"CORVANTA_FAULT_CALL"_s, u"close"_s);
    env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, error);
    const QString report = dir.filePath(u"report"_s) + u"-outside"_s;
    env.insert(u"CORVANTA_FAULT_REPORT"_s, report);
    QProcess child;
    child.setProcessEnvironment(env);
    child.start(QCoreApplication::applicationFilePath(),
                {u"--save"_s, u"0"_s, inPlace ? u"1"_s : u"0"_s, path});
    QVERIFY(child.waitForFinished(60000));
    const QList<QByteArray> said = child.readAllStandardOutput().split('\n');
    QVERIFY2(readFile(report).contains("failed=close"), "the fault never met a close");
    QCOMPARE(readFile(path), expectedOf(r));
#ifdef CORVANTA_QT_FILE_ACCESS
    if (!inPlace)
        QEXPECT_FAIL("", "QSaveFile's commit closes the copy and loses a failing close", Abort);
#endif
    QVERIFY2(
        said.contains("status=" + QByteArray::number(int(FileOutcome::Status::SavedUnconfirmed))),
        said.join(' ').constData());
#endif
}

void SaveContractTest::systemPastAFileSizeLimitChangesNothing_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::newRow("copy") << false;
    QTest::newRow("in place") << true;
}

// A patch past a file-size limit fails as on a full disk. Under Wine the limit is set around
// the test, since a Windows program cannot set one (see this folder's CMakeLists.txt).
void SaveContractTest::systemPastAFileSizeLimitChangesNothing()
{
    QFETCH(bool, inPlace);
#ifdef _WIN32
    // Unset or unreadable, the variable gives 0 and the test is skipped.
    const qint64 limit = qEnvironmentVariableIntValue("CORVANTA_FILE_SIZE_LIMIT");
    if (limit <= 0)
        QSKIP("runs under the file-size limit that its own ctest entry sets");
#else
    const qint64 limit = 1 << 20;
#endif
    // The first patch fits and the second starts 5000 bytes past the limit, at 1053576 where the
    // limit is 1048576. Writing in place, the save may thus have changed byte 10 before it fails
    // and has to put it back.
    const Row r{"past the limit", stateOf(3000), {{10, "head"}, {limit + 5000, "past the limit"}}};
    QTemporaryDir dir;
    const QString path = dir.filePath(u"game.zst"_s);
    writeFile(path, r.old);
#ifdef _WIN32
    const FileOutcome outcome = saveOnSystem(QFile::encodeName(path), r, inPlace);
    QVERIFY(!outcome.holdsNewContents());
#else
    // The limit is set in a child because a process without privileges cannot raise a hard limit
    // again, and later tests must still write freely.
    const int code = TestSupport::exitCodeInChild([&] {
        const struct rlimit most = {rlim_t(limit), rlim_t(limit)};
        ::setrlimit(RLIMIT_FSIZE, &most);
        ::signal(SIGXFSZ, SIG_IGN);
        const FileOutcome outcome = saveOnSystem(QFile::encodeName(path), r, inPlace);
        return outcome.holdsNewContents() || outcome.mayBeDamaged() ? 1 : 0;
    });
    QCOMPARE(code, 0);
#endif
    QCOMPARE(readFile(path), r.old);
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"game.zst"_s});
}

// As a child: one save of a row, by the bytes of the path; exit 0 where the file holds the new
// contents, "damaged" said where the outcome says the file may be, and the outcome's status.
int main(int argc, char **argv)
{
    if (argc == 5 && QByteArray(argv[1]) == "--save") {
        const FileOutcome outcome =
            saveOnSystem(argv[4], rows().at(std::atoi(argv[2])), QByteArray(argv[3]) == "1");
        std::printf("%s\nstatus=%d\n", outcome.mayBeDamaged() ? "damaged" : "whole",
                    int(outcome.status()));
        return outcome.holdsNewContents() ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    SaveContractTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_savecontract.moc"
