/*
 * Loads and saves a state file through StateFile in a child process with ordinary user rights,
 * where the file or its folder refuses writes. The parent sets up the file and its modes, the
 * child tries the save and returns 0 or a number that names the step that went wrong, and the
 * parent then checks the bytes and the folder's entries. The rights have to be in place before the
 * child starts, since it can no longer change what root owns.
 */
#include "bytefixtures.h"
#include "statefile.h"
#include "statepath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <grp.h>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

Q_DECLARE_METATYPE(QList<FilePatch>)

// The route through Qt's files, built on Linux under CORVANTA_QT_FILE_ACCESS. CI runs as root,
// which writes any file, so each save runs in a child as uid 65534.
class QtRouteTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void writeProtectedStateIsRefused();
    void folderWithoutRoomIsWrittenInPlace_data();
    void folderWithoutRoomIsWrittenInPlace();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    // Hidden and system entries count too, so a temporary copy left by a save shows up under
    // whatever name it has.
    QStringList entries(const QString &folder) const
    {
        return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                      QDir::NoDotAndDotDot);
    }
    // Runs `work` in a child as uid 65534 where the test runs as root.
    static int asPlayer(const std::function<int()> &work)
    {
        return exitCodeInChild([&] {
            // Groups and gid go before the uid, because after setuid the process may no longer
            // change them. 99 lies apart from the codes 1 to 5 that the tests return.
            if (geteuid() == 0 &&
                (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0))
                return 99;
            return work();
        });
    }
    // Replaced by init() before each test and each data row; the folder of the row before is
    // removed with its old object.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void QtRouteTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    // The unprivileged child must reach the test's folder.
    QCOMPARE(::chmod(QFile::encodeName(m_dir->path()).constData(), 0755), 0);
}

void QtRouteTest::writeProtectedStateIsRefused()
{
    const QString target = path(u"game.zst"_s);
    const QByteArray bytes = StateFile::Signature.toByteArray() + randomBytes(500, 1);
    writeFile(target, bytes);
    QCOMPARE(::chmod(QFile::encodeName(target).constData(), 0444), 0);

    const int code = asPlayer([&] {
        QList<QByteArray> read;
        const FileOutcome loaded =
            StateFile::readSpans(StatePath::fromText(target), {{30, 4}}, &read);
        // A write-protected file still loads: the outcome is done and holds the right bytes, and
        // only carries the protection as a note with a reason.
        if (!loaded.isDone() || !loaded.writeProtected() ||
            loaded.writeProtectedReason().isEmpty() ||
            read != QList<QByteArray>{bytes.mid(30, 4)} || loaded.notAState())
            return 1;
        bool asked = false;
        const QList<FilePatch> patches{{30, "new!"}};
        const FileOutcome saved = StateFile::writePatches(
            StatePath::fromText(target), patches, TestSupport::unlessChanged(patches, [&](auto &) {
                // Records that the save got as far as comparing the contents. A protected file has
                // to be refused before that, so a call ends in code 3.
                asked = true;
                return true;
            }));
        // The reason is text to show, and must not repeat the file's path.
        if (!saved.isFailed() || saved.problem() != FileOutcome::Problem::WriteProtected ||
            saved.reason().isEmpty() || saved.reason().contains(target))
            return 2;
        return asked ? 3 : 0;
    });
    QCOMPARE(code, 0);
    QCOMPARE(readFile(target), bytes);
    QCOMPARE(entries(m_dir->path()), QStringList{u"game.zst"_s});
}

void QtRouteTest::folderWithoutRoomIsWrittenInPlace_data()
{
    QTest::addColumn<QList<FilePatch>>("patches");
    QTest::addColumn<bool>("fits");
    QTest::newRow("within the file") << QList<FilePatch>{{500, "in place"}, {3, "x"}} << true;
    // The file has 1000 bytes and this patch covers 1004 to 1009, so the save must also fill the
    // gap from 1000 to 1003.
    QTest::newRow("past the end") << QList<FilePatch>{{1004, "longer"}} << true;
    // A file-size limit fails the last write, after the first one has changed the file.
    QTest::newRow("past a size limit, old bytes put back")
        << QList<FilePatch>{{500, "changed"}, {60000, "too far"}} << false;
}

void QtRouteTest::folderWithoutRoomIsWrittenInPlace()
{
    QFETCH(QList<FilePatch>, patches);
    QFETCH(bool, fits);
    const QString folder = path(u"locked"_s);
    QVERIFY(QDir(m_dir->path()).mkpath(u"locked"_s));
    const QString target = folder + u"/game.zst"_s;
    const QByteArray bytes = randomBytes(1000, 2);
    writeFile(target, bytes);
    // The child must own the file: it may then write into it, while the folder's 0555 keeps it
    // from creating a copy beside it.
    if (geteuid() == 0)
        QCOMPARE(::chown(QFile::encodeName(target).constData(), 65534, 65534), 0);
    QCOMPARE(::chmod(QFile::encodeName(folder).constData(), 0555), 0);

    const int code = asPlayer([&] {
        // Proves that the folder really takes no new file; otherwise the save could go by a copy
        // and the row would show nothing about writing in place.
        if (QFile probe(folder + u"/probe"_s); probe.open(QIODevice::WriteOnly))
            return 4;
        // By default this signal ends the process at the limit. Ignored, it lets the write fail
        // with an error that the save can handle.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limit{50000, 50000};
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            return 5;
        const FileOutcome saved = StateFile::writePatches(StatePath::fromText(target), patches);
        if (fits)
            return saved.isDone() ? 0 : 1;
        // The patch at 500 fits below the limit of 50000 and the one at 60000 does not, so a
        // failure without possible damage means that the first was undone.
        return saved.isFailed() && !saved.mayBeDamaged() && !saved.reason().isEmpty() ? 0 : 2;
    });
    ::chmod(QFile::encodeName(folder).constData(), 0755);
    // Compared only once the folder is writable again: QCOMPARE returns on a mismatch, and the
    // temporary folder could then not be cleared by an ordinary user.
    QCOMPARE(code, 0);
    QByteArray expected = bytes;
    if (fits) {
        // For the patch at 1004 this appends 1010 - 1000 = 10 zeros, of which the patch overwrites
        // the last six. Patches within the file append nothing.
        expected.append(QByteArray(std::max<qint64>(0, StateFile::endOf(patches) - 1000), '\0'));
        StateFile::applyPatches(expected, 0, patches);
    }
    QCOMPARE(readFile(target), expected);
    QCOMPARE(entries(folder), QStringList{u"game.zst"_s});
}

QTEST_GUILESS_MAIN(QtRouteTest)
#include "tst_qtroute.moc"
