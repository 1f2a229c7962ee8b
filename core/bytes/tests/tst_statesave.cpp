/*
 * Saves patches to and loads spans from files in a temporary folder, then checks the reported
 * outcome together with the bytes and entries left on disk. Data rows supply the starting bytes or
 * path and the expected result, while the class's own helpers make and reread the files through
 * QFile, apart from the code under test. One test hands writePatches a callback that receives the
 * bytes now on disk and decides whether the save goes ahead, and with which patches.
 */
#include "statefile.h"
#include "statepath.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// These let QTest data columns carry the two types; the declarations have to stand at file scope,
// ahead of the addColumn and QFETCH calls that use them.
Q_DECLARE_METATYPE(QList<FilePatch>)
Q_DECLARE_METATYPE(FileOutcome::Problem)

// What every route of the state file promises, on Qt's calls alone, so that it runs wherever a
// route keeps the checked save: through Qt's files on Linux, and under Windows.
class StateSaveTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init()
    {
        // Runs before every data row as well as every test function, so each row starts in an
        // empty folder and the previous one is deleted.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }

    void saveWritesOnlyThePatches_data();
    void saveWritesOnlyThePatches();
    void refusedPathChangesNothing_data();
    void refusedPathChangesNothing();
    void checkSeesTheCurrentBytes_data();
    void checkSeesTheCurrentBytes();
    void loadNotesAFileThatIsNoState_data();
    void loadNotesAFileThatIsNoState();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QStringList entries() const
    {
        // Hidden and system entries count too, so a temporary file left by a save shows up beside
        // the expected names.
        return QDir(m_dir->path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    static QByteArray bytesOf(qsizetype size, quint32 seed)
    {
        // The same seed gives the same bytes on every run, so a failure can be repeated. The array
        // may start uninitialized because the loop fills every byte.
        QRandomGenerator generator(seed);
        QByteArray bytes(size, Qt::Uninitialized);
        for (char &byte : bytes)
            byte = char(generator.bounded(256));
        return bytes;
    }
    static void write(const QString &path, const QByteArray &bytes)
    {
        // The file is closed when the helper returns, so its bytes have left Qt's buffer before
        // StateFile opens the path.
        QFile file(path);
        QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
        QCOMPARE(file.write(bytes), bytes.size());
    }
    static QByteArray read(const QString &path)
    {
        QFile file(path);
        // An unreadable file comes back as empty. The contents expected from it in these tests are
        // never empty, so a vanished file still fails the comparison.
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void StateSaveTest::saveWritesOnlyThePatches_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<QList<FilePatch>>("patches");
    QTest::addColumn<QByteArray>("after");

    const QByteArray state = bytesOf(40000, 1);
    QByteArray patched = state;
    patched.replace(100, 2, "ab");
    patched[39999] = 'z';
    QTest::newRow("within the file")
        << state << QList<FilePatch>{{100, "ab"}, {39999, "z"}} << patched;
    // The file ends at 3 and the patch starts at 6, so bytes 3 to 5 become zeros and the length 8.
    // The length is spelled out because the literal contains zeros.
    QTest::newRow("past the end, zeros between")
        << QByteArray("abc") << QList<FilePatch>{{6, "XY"}} << QByteArray("abc\0\0\0XY", 8);

    const qsizetype mebibyte = 1 << 20;
    const QByteArray large = bytesOf(2 * mebibyte + 100, 2);
    QByteArray largePatched = large;
    largePatched.replace(mebibyte - 6, 9, "straddles");
    largePatched[3] = 'x';
    // "straddles" lies across the 1 MiB mark, 6 bytes before it and 3 after, and the patch with
    // the lower offset comes second, so neither block edges nor list order may matter.
    QTest::newRow("across blocks of a large file")
        << large << QList<FilePatch>{{mebibyte - 6, "straddles"}, {3, "x"}} << largePatched;
    // An empty list is a successful save that leaves the bytes alone, not an error.
    QTest::newRow("no patches") << state << QList<FilePatch>{} << state;
}

void StateSaveTest::saveWritesOnlyThePatches()
{
    QFETCH(QByteArray, before);
    QFETCH(QList<FilePatch>, patches);
    QFETCH(QByteArray, after);
    write(path(u"game.zst"_s), before);

    const FileOutcome outcome =
        StateFile::writePatches(StatePath::fromText(path(u"game.zst"_s)), patches);
    QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
    QCOMPARE(outcome.problem(), FileOutcome::Problem::None);
    QCOMPARE(read(path(u"game.zst"_s)), after);
    QCOMPARE(entries(), QStringList{u"game.zst"_s});
}

void StateSaveTest::refusedPathChangesNothing_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<FileOutcome::Problem>("problem");
    QTest::newRow("missing") << u"missing.zst"_s << FileOutcome::Problem::Missing;
    QTest::newRow("folder") << u"folder.zst"_s << FileOutcome::Problem::Folder;
    // The parent of this path is an ordinary file, so nothing can exist below it, and that counts
    // as Missing.
    QTest::newRow("through a file") << u"plain.zst/inner.zst"_s << FileOutcome::Problem::Missing;
}

void StateSaveTest::refusedPathChangesNothing()
{
    QFETCH(QString, name);
    QFETCH(FileOutcome::Problem, problem);
    QVERIFY(QDir(m_dir->path()).mkpath(u"folder.zst"_s));
    write(path(u"plain.zst"_s), "plain");
    // Listed after the fixtures are made, so any difference at the end comes from the save or the
    // load.
    const QStringList before = entries();

    // Saving and loading are tried on the same path and must name the same problem.
    const FileOutcome saved = StateFile::writePatches(StatePath::fromText(path(name)), {{0, "A"}});
    QVERIFY(saved.isFailed());
    QCOMPARE(saved.problem(), problem);
    QList<QByteArray> spans{"untouched"};
    const FileOutcome loaded =
        StateFile::readSpans(StatePath::fromText(path(name)), {{0, 1}}, &spans);
    QVERIFY(loaded.isFailed());
    QCOMPARE(loaded.problem(), problem);
    // A failed load must leave the caller's list untouched.
    QCOMPARE(spans, QList<QByteArray>{"untouched"});

    QCOMPARE(entries(), before);
    QCOMPARE(read(path(u"plain.zst"_s)), QByteArray("plain"));
    // The listing above covers only the top folder, so a file dropped inside folder.zst needs this
    // check of its own.
    QVERIFY(QDir(path(u"folder.zst"_s)).isEmpty());
}

void StateSaveTest::checkSeesTheCurrentBytes_data()
{
    // What the check answers: the save's own patches, others at the same spans, or nothing.
    QTest::addColumn<QString>("answer");
    QTest::newRow("values as loaded: saved") << u"own"_s;
    QTest::newRow("values merged with the disk's: the merged bytes saved") << u"merged"_s;
    QTest::newRow("values changed on disk: nothing written") << u"none"_s;
}

void StateSaveTest::checkSeesTheCurrentBytes()
{
    QFETCH(QString, answer);
    const QByteArray state = bytesOf(300, 3);
    write(path(u"game.zst"_s), state);
    // The second patch covers offsets 298 to 301 of a 300-byte file, so half of it lies past the
    // end.
    const QList<FilePatch> patches{{10, "abcd"}, {298, "past"}};
    const QList<FilePatch> merged{{10, "aBcd"}, {298, "pAst"}};

    QList<QList<QByteArray>> seen;
    // The callback gets the bytes now on disk, one array for each patch in the same order. The
    // list it returns is what gets written, and nullopt calls the save off.
    const FileOutcome outcome = StateFile::writePatches(
        StatePath::fromText(path(u"game.zst"_s)), patches,
        [&](const QList<QByteArray> &now) -> std::optional<QList<FilePatch>> {
            seen.append(now);
            if (answer == u"own"_s)
                return patches;
            if (answer == u"merged"_s)
                return merged;
            return std::nullopt;
        });

    // The check must be asked exactly once for a save.
    QCOMPARE(seen.size(), 1);
    // Bytes past the end reach the check as zeros: two real bytes from 298, then two zeros, so
    // each array is as long as its patch.
    QCOMPARE(seen.constFirst(),
             (QList<QByteArray>{state.mid(10, 4), state.mid(298, 2) + '\0' + '\0'}));
    QByteArray expected = state;
    if (answer == u"none"_s) {
        // Calling off has a status of its own, and the file must still equal the original state
        // below.
        QCOMPARE(outcome.status(), FileOutcome::Status::ChangedOnDisk);
    } else {
        QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
        // Replacing 4 bytes at 298 overwrites the last two and appends two, so the expected file
        // grows to 302 bytes.
        for (const FilePatch &patch : answer == u"own"_s ? patches : merged)
            expected.replace(patch.offset, patch.bytes.size(), patch.bytes);
    }
    QCOMPARE(read(path(u"game.zst"_s)), expected);
    QCOMPARE(entries(), QStringList{u"game.zst"_s});
}

void StateSaveTest::loadNotesAFileThatIsNoState_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("notAState");
    const QByteArray signature = StateFile::Signature.toByteArray();
    QTest::newRow("a state") << signature + bytesOf(200, 4) << false;
    QTest::newRow("the signature alone") << signature << false;
    QTest::newRow("one byte differs") << "zSNES Save State File" + bytesOf(200, 5) << true;
    // A file that ends inside the signature cannot match it, even though every byte it has is
    // right.
    QTest::newRow("shorter than the signature") << signature.left(20) << true;
    QTest::newRow("empty") << QByteArray() << true;
    QTest::newRow("an archive") << QByteArray("\x28\xb5\x2f\xfd") + bytesOf(200, 6) << true;
}

void StateSaveTest::loadNotesAFileThatIsNoState()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, notAState);
    write(path(u"game.zst"_s), bytes);

    QList<QByteArray> spans;
    const FileOutcome loaded =
        StateFile::readSpans(StatePath::fromText(path(u"game.zst"_s)), {{2, 4}, {150, 3}}, &spans);
    // A file that is no state still loads: the outcome is done, and only notAState tells the
    // difference.
    QVERIFY2(loaded.isDone(), qPrintable(loaded.reason()));
    QCOMPARE(loaded.notAState(), notAState);
    // The length is the file's real size, without the zeros that fill spans past the end.
    QCOMPARE(loaded.length(), bytes.size());
    QVERIFY(!loaded.writeProtected());
    // The last span ends at 153, so 200 added zeros cover both spans even when the file is empty.
    const QByteArray padded = bytes + QByteArray(200, '\0');
    QCOMPARE(spans, (QList<QByteArray>{padded.mid(2, 4), padded.mid(150, 3)}));

    // The single-span read takes its length from the array, 3 bytes here, and must agree with the
    // second span above.
    char into[3] = {};
    const FileOutcome one =
        StateFile::readSpan(StatePath::fromText(path(u"game.zst"_s)), 150, into);
    QVERIFY(one.isDone());
    QCOMPARE(one.notAState(), notAState);
    QCOMPARE(one.length(), bytes.size());
    QCOMPARE(QByteArray(into, 3), padded.mid(150, 3));
}

QTEST_GUILESS_MAIN(StateSaveTest)
#include "tst_statesave.moc"
