/*
 * Runs StateFile's span reads and patch writes against real files on a POSIX system, among them
 * links, FIFOs, sparse files and a folder that takes no new entries. Each test lays down known
 * bytes in a temporary folder, makes one StateFile call on a StatePath, then compares the outcome
 * and what is left on disk. The two tests that change resource limits or user ids make their call
 * through exitCodeInChild and judge it by the exit code, so the process running the other tests
 * keeps its own limits and ids.
 */
#include "bytefixtures.h"
#include "statefile.h"
#include "statepath.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

class StateFileTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // QTest calls init before each test function and each data row, so no row sees another's
        // files: replacing the pointer deletes the previous folder with all it holds.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void readsSpansAndZeroFillsPastTheEnd();
    void unreadablePathsFailWithoutCreatingAFile_data();
    void unreadablePathsFailWithoutCreatingAFile();
    void writeChangesOnlyThePatchedBytes();
    void writeExtendsAShortFileWithZeros();
    void writeHandlesPatchesAcrossBlocksOfALargeFile();
    void writeKeepsPermissionBits();
    void writeThroughALinkKeepsTheLink();
    void writeRefusesAFileThatIsGone();
    void writeRefusesWhatIsNotAFile_data();
    void writeRefusesWhatIsNotAFile();
    void failedWriteKeepsTheOldFileWhole_data();
    void failedWriteKeepsTheOldFileWhole();
    void writeKeepsASparseFileSparse();
    void folderWithoutRoomForATemporaryFileIsWrittenInPlace();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Every entry, hidden ones too, since a temporary file left behind is hidden.
    QStringList entries(const QString &folder = {}) const
    {
        // QDir::System is what makes FIFOs and dangling links show up. QDir sorts by name unless
        // told otherwise, so two listings can be compared directly.
        return QDir(folder.isEmpty() ? m_dir->path() : folder)
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void StateFileTest::readsSpansAndZeroFillsPastTheEnd()
{
    const QByteArray bytes = randomBytes(100, 1);
    writeFile(path(u"short.zst"_s), bytes);

    QList<QByteArray> read;
    // The file has 100 bytes: the first span lies inside it, the second has 5 real bytes (95 to
    // 99) and 5 zeros, and the third starts past the end and is all zeros.
    const FileOutcome outcome = StateFile::readSpans(StatePath::fromText(path(u"short.zst"_s)),
                                                     {{10, 5}, {95, 10}, {200, 3}}, &read);
    QVERIFY(outcome.isDone());
    QCOMPARE(read.size(), 3);
    QCOMPARE(read.at(0), bytes.mid(10, 5));
    QCOMPARE(read.at(1), bytes.mid(95, 5) + QByteArray(5, '\0'));
    QCOMPARE(read.at(2), QByteArray(3, '\0'));
}

void StateFileTest::unreadablePathsFailWithoutCreatingAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileOutcome::Problem>("problem");
    QTest::addColumn<QString>("reasonPart");
    using Problem = FileOutcome::Problem;
    QTest::newRow("missing") << u"missing.zst"_s << Problem::Missing << u"No such file"_s;
    QTest::newRow("folder") << u"folder.zst"_s << Problem::Folder << u"Is a directory"_s;
    // The reason part is empty because every string contains the empty string, so this row checks
    // only the problem.
    QTest::newRow("fifo") << u"fifo.zst"_s << Problem::NotAFile << QString();
    // plain.zst is an ordinary file, so the path cannot be walked through it. The system words
    // this differently from an absent file, yet both count as Missing.
    QTest::newRow("through a file")
        << u"plain.zst/inner.zst"_s << Problem::Missing << u"Not a directory"_s;
}

void StateFileTest::unreadablePathsFailWithoutCreatingAFile()
{
    QFETCH(QString, name);
    QFETCH(FileOutcome::Problem, problem);
    QFETCH(QString, reasonPart);
    QVERIFY(QDir(m_dir->path()).mkpath(u"folder.zst"_s));
    // A plain blocking open of a FIFO for reading waits for a writer, and none ever comes here, so
    // a read that opened it that way would hang the test.
    QCOMPARE(mkfifo(QFile::encodeName(path(u"fifo.zst"_s)).constData(), 0600), 0);
    writeFile(path(u"plain.zst"_s), "x");
    const QStringList before = QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System);

    // The marker shows that a failed read leaves the caller's list as it was, neither cleared nor
    // filled with zeros.
    QList<QByteArray> read{"untouched"};
    const FileOutcome outcome =
        StateFile::readSpans(StatePath::fromText(path(name)), {{0, 4}}, &read);
    QVERIFY(outcome.isFailed());
    QCOMPARE(outcome.problem(), problem);
    QVERIFY2(outcome.reason().contains(reasonPart, Qt::CaseInsensitive),
             qPrintable(outcome.reason()));
    // The reason must give the cause alone, without repeating the name that was asked for.
    QVERIFY2(!outcome.reason().contains(name), qPrintable(outcome.reason()));
    QCOMPARE(read, QList<QByteArray>{"untouched"});
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::AllEntries | QDir::System), before);
}

void StateFileTest::writeChangesOnlyThePatchedBytes()
{
    const QByteArray bytes = randomBytes(40000, 2);
    writeFile(path(u"game.zst"_s), bytes);

    // Offset 39999 is the last byte of the 40000, so the second patch touches the end without
    // making the file longer.
    const FileOutcome outcome = StateFile::writePatches(StatePath::fromText(path(u"game.zst"_s)),
                                                        {{100, "ab"}, {39999, "z"}});
    QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));

    QByteArray expected = bytes;
    expected.replace(100, 2, "ab");
    expected[39999] = 'z';
    QCOMPARE(readFile(path(u"game.zst"_s)), expected);
    QCOMPARE(entries(), QStringList{u"game.zst"_s});
}

void StateFileTest::writeExtendsAShortFileWithZeros()
{
    writeFile(path(u"short.zst"_s), "abc");
    QVERIFY(
        StateFile::writePatches(StatePath::fromText(path(u"short.zst"_s)), {{6, "XY"}}).isDone());
    // The explicit length of 8 is needed because the literal holds zeros; without it the
    // QByteArray would stop after "abc". Bytes 3 to 5 are the gap before the patch at 6.
    QCOMPARE(readFile(path(u"short.zst"_s)), QByteArray("abc\0\0\0XY", 8));
}

void StateFileTest::writeHandlesPatchesAcrossBlocksOfALargeFile()
{
    const qsizetype mebibyte = 1 << 20;
    const QByteArray bytes = randomBytes(2 * mebibyte + 100, 7);
    writeFile(path(u"large.zst"_s), bytes);
    // The patches are out of order on purpose of the case: "straddles" puts 6 bytes before the 1
    // MiB mark and 3 after it, "past the end" starts 5 bytes before the end and runs 7 beyond it,
    // and the lowest offset comes last.
    const QList<FilePatch> patches = {
        {mebibyte - 6, "straddles"}, {2 * mebibyte + 95, "past the end"}, {3, "x"}};
    QVERIFY(StateFile::writePatches(StatePath::fromText(path(u"large.zst"_s)), patches).isDone());

    QByteArray expected = bytes;
    expected.replace(mebibyte - 6, 9, "straddles");
    // Dropping the last 5 bytes and appending 12 gives the expected length of 2 MiB + 107.
    expected.truncate(2 * mebibyte + 95);
    expected.append("past the end");
    expected[3] = 'x';
    QCOMPARE(readFile(path(u"large.zst"_s)), expected);
}

void StateFileTest::writeKeepsPermissionBits()
{
    writeFile(path(u"game.zst"_s), randomBytes(64, 3));
    // This is mode 0640. QFile::permissions reports the owner's bits and the current user's bits
    // separately, so both sets have to be named for the comparison below to match.
    const auto permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                             QFileDevice::ReadUser | QFileDevice::WriteUser |
                             QFileDevice::ReadGroup;
    QVERIFY(QFile::setPermissions(path(u"game.zst"_s), permissions));
    QVERIFY(StateFile::writePatches(StatePath::fromText(path(u"game.zst"_s)), {{0, "A"}}).isDone());
    QCOMPARE(QFile::permissions(path(u"game.zst"_s)), permissions);
}

void StateFileTest::writeThroughALinkKeepsTheLink()
{
    const QByteArray bytes = randomBytes(64, 4);
    QVERIFY(QDir(m_dir->path()).mkpath(u"saves"_s));
    writeFile(path(u"saves/real.zst"_s), bytes);
    // A relative link target is resolved from the link's own folder, so this one leads to
    // saves/real.zst beside it.
    QVERIFY(QFile::link(u"saves/real.zst"_s, path(u"link.zst"_s)));

    QVERIFY(StateFile::writePatches(StatePath::fromText(path(u"link.zst"_s)), {{0, "A"}}).isDone());
    // Renaming a new file over the link's path would turn the link into a plain file and leave
    // real.zst with its old bytes; this check and the next catch both.
    QVERIFY(QFileInfo(path(u"link.zst"_s)).isSymLink());
    QCOMPARE(readFile(path(u"saves/real.zst"_s)), "A" + bytes.mid(1));
}

void StateFileTest::writeRefusesAFileThatIsGone()
{
    const FileOutcome outcome =
        StateFile::writePatches(StatePath::fromText(path(u"gone.zst"_s)), {{0, "A"}});
    QVERIFY(outcome.isFailed());
    QVERIFY(!outcome.reason().isEmpty());
    // A patch save changes an existing state; it must not create one, even when the patch starts
    // at offset 0.
    QVERIFY(!QFileInfo::exists(path(u"gone.zst"_s)));
}

void StateFileTest::writeRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("folder") << u"folder.zst"_s;
    QTest::newRow("fifo") << u"fifo.zst"_s;
    QTest::newRow("through a file") << u"plain.zst/inner.zst"_s;
}

void StateFileTest::writeRefusesWhatIsNotAFile()
{
    QFETCH(QString, name);
    QVERIFY(QDir(m_dir->path()).mkpath(u"folder.zst"_s));
    // As with reading, a plain blocking open for writing would wait, here for a reader, so the
    // call also has to return without getting stuck.
    QCOMPARE(mkfifo(QFile::encodeName(path(u"fifo.zst"_s)).constData(), 0600), 0);
    writeFile(path(u"plain.zst"_s), "x");

    const FileOutcome outcome =
        StateFile::writePatches(StatePath::fromText(path(name)), {{0, "A"}});
    QVERIFY(outcome.isFailed());
    QVERIFY(QFileInfo(path(u"folder.zst"_s)).isDir());
    QCOMPARE(readFile(path(u"plain.zst"_s)), QByteArray("x"));
}

void StateFileTest::failedWriteKeepsTheOldFileWhole_data()
{
    QTest::addColumn<bool>("programIgnoresTheSignal");
    // A second hard link leads to the in-place route: a new file renamed over one name would leave
    // the other name on the old bytes.
    QTest::addColumn<bool>("hardLink");
    QTest::newRow("replaced, signal ignored by the program") << true << false;
    QTest::newRow("replaced, signal left as it was") << false << false;
    QTest::newRow("in place, signal left as it was") << false << true;
}

void StateFileTest::failedWriteKeepsTheOldFileWhole()
{
    // A file-size limit makes the write fail part-way, as a full disk would; root meets it too.
    // Its signal would end the program unless the save ignores it.
    QFETCH(bool, programIgnoresTheSignal);
    QFETCH(bool, hardLink);
    const QByteArray bytes = randomBytes(200000, 5);
    writeFile(path(u"game.zst"_s), bytes);
    const QString target = path(u"game.zst"_s);
    if (hardLink)
        QVERIFY(::link(QFile::encodeName(target).constData(),
                       QFile::encodeName(path(u"other.zst"_s)).constData()) == 0);
    const QStringList before = entries();

    // The limit and the signal setting belong to the process, so they are set in the child. Its
    // exit code tells the cases apart: 3 if the limit could not be set, 1 if the outcome was
    // wrong, 0 if all held.
    const int code = exitCodeInChild([&] {
        // The limit stops writes beyond byte 50000. A full copy of the 200000 bytes fails on the
        // way; in place, the patch at 10 would still fit while the one at 200010 cannot, so a
        // half-applied save would show in the final comparison.
        const rlimit limit{50000, 50000};
        if (programIgnoresTheSignal)
            std::signal(SIGXFSZ, SIG_IGN);
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 3;
        // Past the end, so that the in-place write has to make the file longer.
        const FileOutcome outcome = StateFile::writePatches(StatePath::fromText(target),
                                                            {{10, "changed"}, {200010, "longer"}});
        const QString reason = outcome.reason();
        // The system's "File too large" has to arrive as NoRoom, without the path in its text, and
        // mayBeDamaged must stay false because the old bytes are still whole.
        if (!outcome.isFailed() || outcome.problem() != FileOutcome::Problem::NoRoom ||
            !reason.contains(u"File too large"_s) || reason.contains(target) ||
            reason.contains(u"Unknown error"_s) || outcome.mayBeDamaged())
            return 1;
        return 0;
    });
    QCOMPARE(code, 0);
    QCOMPARE(readFile(target), bytes);
    QCOMPARE(entries(), before);
}

void StateFileTest::writeKeepsASparseFileSparse()
{
    const qint64 size = qint64(64) << 20;
    const QByteArray head = randomBytes(4096, 8), tail = randomBytes(4096, 9);
    const QString target = path(u"sparse.zst"_s);
    {
        // The inner scope closes the file, so that buffered bytes are written before stat counts
        // its blocks. The resize to 64 MiB leaves a hole between the 4 KiB head and tail.
        QFile file(target);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.write(head) == head.size());
        QVERIFY(file.resize(size));
        QVERIFY(file.seek(size - tail.size()) && file.write(tail) == tail.size());
    }
    struct stat before = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &before), 0);
    // st_blocks counts units of 512 bytes here. If the space taken already reaches the full size,
    // there is no hole to keep and the test would prove nothing.
    if (qint64(before.st_blocks) * 512 >= size)
        QSKIP("The test folder's file system keeps no holes.");

    QVERIFY(StateFile::writePatches(StatePath::fromText(target), {{1 << 20, "in a hole"}, {5, "x"}})
                .isDone());
    struct stat after = {};
    QCOMPARE(::stat(QFile::encodeName(target).constData(), &after), 0);
    QCOMPARE(qint64(after.st_size), size);
    // Head, tail and one patched spot need only a few blocks, while a copy that wrote out the
    // zeros would take about 64 MiB, far above this 1 MiB bound.
    QVERIFY2(qint64(after.st_blocks) * 512 < (1 << 20),
             qPrintable(QString::number(qint64(after.st_blocks) * 512)));
    const QByteArray now = readFile(target);
    QByteArray expected = head;
    expected[5] = 'x';
    QCOMPARE(now.left(4096), expected);
    QCOMPARE(now.mid(1 << 20, 9), QByteArray("in a hole"));
    QCOMPARE(now.mid(4096, (1 << 20) - 4096), QByteArray((1 << 20) - 4096, '\0'));
    QCOMPARE(now.right(4096), tail);
}

void StateFileTest::folderWithoutRoomForATemporaryFileIsWrittenInPlace()
{
    // The player may write the file but not create files beside it.
    QVERIFY(QDir(m_dir->path()).mkpath(u"locked"_s));
    const QString target = path(u"locked/game.zst"_s);
    const QByteArray bytes = randomBytes(1000, 6);
    writeFile(target, bytes);
    // Permission bits do not hold root back, so as root the child has to become an ordinary user
    // for the locked folder to matter.
    const bool asRoot = geteuid() == 0;
    if (asRoot) {
        // QTemporaryDir creates its folder for the owner alone; the child's new user needs to pass
        // through it to reach the file.
        QVERIFY(chmod(QFile::encodeName(m_dir->path()).constData(), 0755) == 0);
        QVERIFY(chown(QFile::encodeName(target).constData(), 65534, 65534) == 0);
    }
    // Without write permission on the folder no entry can be added or renamed in it, though the
    // file itself stays writable.
    QVERIFY(chmod(QFile::encodeName(path(u"locked"_s)).constData(), 0555) == 0);

    const int code = exitCodeInChild([&] {
        // The group goes first: once setuid has given up root, setgid would no longer be allowed.
        if (asRoot && (setgid(65534) != 0 || setuid(65534) != 0))
            return 3;
        // Proves that the folder really refuses new files; otherwise a save by way of a temporary
        // file would pass unnoticed.
        if (QFile probe(path(u"locked/probe"_s)); probe.open(QIODevice::WriteOnly))
            return 4;
        return StateFile::writePatches(StatePath::fromText(target), {{500, "in place"}}).isDone()
                   ? 0
                   : 1;
    });
    // Restored before the comparisons, since a failing QCOMPARE returns at once and the temporary
    // folder could not then be emptied by an ordinary user.
    chmod(QFile::encodeName(path(u"locked"_s)).constData(), 0755);
    QCOMPARE(code, 0);
    QByteArray expected = bytes;
    expected.replace(500, 8, "in place");
    QCOMPARE(readFile(target), expected);
}

QTEST_GUILESS_MAIN(StateFileTest)
#include "tst_statefile.moc"
