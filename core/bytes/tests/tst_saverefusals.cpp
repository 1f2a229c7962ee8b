/*
 * Puts a state file into conditions that only root can set up, then loads and saves it in a child
 * process and compares the result with a table row. The parent creates the file, its owner, mode,
 * ACL or flags; the child adds mounts, gives up root where the row asks for it, loads, plays the
 * other program that changes or deletes the file, and saves. The outcome comes back packed into
 * the exit code, after which the parent checks bytes, inode, mode, owner and folder entries. A
 * second table loads contents with and without the state's signature and saves over each of them.
 */
#include "bytefixtures.h"
#include "statefile.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <fcntl.h>
#include <grp.h>
#include <linux/fs.h>
#include <memory>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;
using Status = FileOutcome::Status;
using Problem = FileOutcome::Problem;

namespace {

// Serves as both uid and gid of the player.
constexpr uid_t Nobody = 65534;
// Exit codes of a child beyond any outcome's code: where the system refused to set the case
// up, the row is skipped with the reason the child wrote.
constexpr int Refused = 250;
// The load's write-protection note disagrees with the row, whether it is missing or there without
// cause.
constexpr int LoadWithoutNote = 240;
constexpr int LoadFailed = 241;

// Packs both values into the eight bits of an exit code: status 2 with problem 3 gives 43.
// Problems must stay below 20 and statuses below 12, or codes would collide with each other or
// with the special ones from 240 up.
int codeOf(const FileOutcome &outcome)
{
    return int(outcome.status()) * 20 + int(outcome.problem());
}

// The last patch ends at 20016. Tests that change the file behind the save's back pick offsets by
// these ranges: 5001 lies inside the second patch, 7000 inside none.
const QList<FilePatch> Patches = {{100, "new"}, {5000, "bytes"}, {20010, "beyond"}};
// The spans that the patches cover, which a load of them reads.
const QList<FileSpan> PatchSpans = {{100, 3}, {5000, 5}, {20010, 6}};

// Works out the contents that a successful save must leave. The resize can only lengthen, with
// zeros, so bytes behind the last patch are kept.
QByteArray patched(QByteArray bytes)
{
    bytes.resize(std::max<qint64>(bytes.size(), StateFile::endOf(Patches)), '\0');
    StateFile::applyPatches(bytes, 0, Patches);
    return bytes;
}

QByteArray native(const QString &path)
{
    return QFile::encodeName(path);
}

// An access ACL in the kernel's form that lets everyone read and write but the player, who
// may only read.
QByteArray aclThatOnlyLetsThePlayerRead()
{
    // The entry that names Nobody grants 4, read only, and the kernel takes a named user's entry
    // before those of the group and of others, so the 6 given to them does not help the player.
    return posixAclBytes({{0x01, 6}, {0x02, 4, Nobody}, {0x04, 6}, {0x10, 6}, {0x20, 6}});
}

// Supplementary groups and gid go first, as they cannot be changed once the uid is given up.
// Setting the real, effective and saved ids together leaves no way back to root.
bool becomeThePlayer()
{
    return ::setgroups(0, nullptr) == 0 && ::setresgid(Nobody, Nobody, Nobody) == 0 &&
           ::setresuid(Nobody, Nobody, Nobody) == 0;
}

// A mount namespace of the child's own, so that its mounts vanish with it.
bool ownMountNamespace()
{
    // A new namespace may still share mount events with the one it was copied from. Making the
    // whole tree private keeps the child's mounts from showing up in the parent.
    return ::unshare(CLONE_NEWNS) == 0 &&
           ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0;
}

// Read by its bytes: Qt's text would name another file for a name that is not UTF-8.
QByteArray readNative(const QByteArray &path)
{
    QFile file;
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    // The QFile takes over the descriptor and closes it. A file that cannot be opened reads as
    // empty, which then fails the comparison with the expected bytes.
    if (fd < 0 || !file.open(fd, QIODevice::ReadOnly, QFile::AutoCloseHandle))
        return {};
    return file.readAll();
}

// Starts with a slash so that it can be appended to the folder's bytes. The name is not valid
// UTF-8 and does not survive a round trip through QString, so it is used only with native calls.
const QByteArray NotUtf8Name = "/\xe9t\xe9.zst";

// Returns 0 or the errno of the step that failed. The given flags replace the file's whole set, so
// 0 clears the immutable flag again.
int setFlags(const QString &path, int flags)
{
    // Read-only is enough for the ioctl, and an immutable file could not be opened for writing to
    // clear its flag.
    const int fd = ::open(native(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return errno;
    // The errno is kept before close, which may overwrite it.
    const int result = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0 ? 0 : errno;
    ::close(fd);
    return result;
}

} // namespace

// Each case that once made a save overwrite what the player or another program meant to keep,
// or report wrongly: what the save says, and what the file holds after it.
class SaveRefusalsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup();
    void saveKeepsWhatOthersMeantToKeep_data();
    void saveKeepsWhatOthersMeantToKeep();
    void loadNotesAFileThatIsNotAState_data();
    void loadNotesAFileThatIsNotAState();

private:
    // One level below the temporary folder, so that the mounted file and the second link, which
    // lie outside, do not appear in this folder's listing.
    QString folder() const { return m_dir->filePath(u"state"_s); }
    QString state() const { return folder() + u"/game.zst"_s; }

    std::unique_ptr<QTemporaryDir> m_dir;
};

void SaveRefusalsTest::init()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(u"state"_s));
    // The player must reach the folder, as in a home of their own.
    QCOMPARE(::chmod(native(m_dir->path()).constData(), 0755), 0);
}

void SaveRefusalsTest::cleanup()
{
    // Comes first, since not even root can change or remove a file while it is immutable. Where
    // the row has no such file the error is ignored. QTest also calls cleanup() after a failed or
    // skipped row.
    setFlags(state(), 0);
    ::chmod(native(folder()).constData(), 0755);
    // Qt cannot remove what it cannot name.
    ::unlink((native(folder()) + NotUtf8Name).constData());
}

void SaveRefusalsTest::saveKeepsWhatOthersMeantToKeep_data()
{
    QTest::addColumn<QString>("setUp");
    QTest::addColumn<bool>("asPlayer");
    QTest::addColumn<Status>("status");
    QTest::addColumn<Problem>("problem");
    // False leaves the inode unchecked; it does not demand a new file.
    QTest::addColumn<bool>("sameFile"); // whether the name still holds the file it held

    QTest::newRow("0444 of the player's own")
        << u"mode 0444"_s << true << Status::Failed << Problem::WriteProtected << true;
    QTest::newRow("an ACL that lets the player only read")
        << u"acl"_s << true << Status::Failed << Problem::WriteProtected << true;
    QTest::newRow("immutable, even for root")
        << u"immutable"_s << false << Status::Failed << Problem::WriteProtected << true;
    QTest::newRow("read-only mount, even for root")
        << u"read-only mount"_s << false << Status::Failed << Problem::WriteProtected << true;
    // A mount point cannot be replaced by a rename, so the save has to write into the mounted
    // file.
    QTest::newRow("a single file mounted on its own")
        << u"file mount"_s << false << Status::Done << Problem::None << true;
    // Replacing the name would leave the other link with the old contents; writing in place keeps
    // both on one file.
    QTest::newRow("two links, in a folder the player cannot list")
        << u"unlistable folder, two links"_s << true << Status::Done << Problem::None << true;
    // The other program's byte falls into the range of a patch, so the save must stop instead of
    // overwriting it.
    QTest::newRow("changed in the program's fields since the load")
        << u"changed fields"_s << false << Status::ChangedOnDisk << Problem::Changed << true;
    // The byte falls outside the patches, so the save goes on and must carry it into the new
    // contents.
    QTest::newRow("changed elsewhere since the load")
        << u"changed elsewhere"_s << false << Status::Done << Problem::None << false;
    QTest::newRow("deleted since the load")
        << u"deleted"_s << false << Status::Failed << Problem::Missing << false;
    QTest::newRow("a name that is not UTF-8, beside its U+FFFD spelling")
        << u"not UTF-8"_s << false << Status::Done << Problem::None << false;
}

void SaveRefusalsTest::saveKeepsWhatOthersMeantToKeep()
{
    QFETCH(QString, setUp);
    QFETCH(bool, asPlayer);
    QFETCH(Status, status);
    QFETCH(Problem, problem);
    QFETCH(bool, sameFile);
    if (::geteuid() != 0)
        QSKIP("This table sets owners, mounts and flags, and needs root to do so.");

    QByteArray target = native(state());
    if (setUp == u"not UTF-8"_s) {
        // The second file has the name that a conversion to text would make of the first. A save
        // that went through text would hit it instead.
        target = native(folder()) + NotUtf8Name;
        writeFile(folder() + u"/\ufffdt\ufffd.zst"_s, StateFile::Signature.toByteArray() + "other");
    }
    QByteArray old = StateFile::Signature.toByteArray() + randomBytes(20000, 30);
    {
        // The inner scope flushes and closes the file before its rights change and the child reads
        // it. It is opened by descriptor because the name may not be expressible in Qt's text.
        QFile file;
        const int fd = ::open(target.constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
        QVERIFY(fd >= 0);
        QVERIFY(file.open(fd, QIODevice::WriteOnly, QFile::AutoCloseHandle));
        QCOMPARE(file.write(old), old.size());
    }
    // Compared with the listing after the save, to show that no temporary copy stays behind.
    const QStringList othersBefore = QDir(folder()).entryList(QDir::Files | QDir::Hidden);
    const QString elsewhere = m_dir->filePath(u"mounted.zst"_s);
    QByteArray expected = patched(old);
    QString holder = state(); // the file whose bytes the save must change; empty: target
    // The player owns both file and folder, so what stops a save is what the row sets up below,
    // not a lack of ownership.
    if (asPlayer) {
        QCOMPARE(::chown(target.constData(), Nobody, Nobody), 0);
        QCOMPARE(::chown(native(folder()).constData(), Nobody, Nobody), 0);
    }
    if (setUp == u"mode 0444"_s) {
        QCOMPARE(::chmod(target.constData(), 0444), 0);
    } else if (setUp == u"acl"_s) {
        // Back to root: the owner's entry of the ACL comes before a named user's, and would let
        // the player write.
        QCOMPARE(::chown(target.constData(), 0, 0), 0);
        const QByteArray acl = aclThatOnlyLetsThePlayerRead();
        if (::setxattr(target.constData(), "system.posix_acl_access", acl.constData(),
                       size_t(acl.size()), 0) != 0)
            QSKIP(qPrintable(u"This file system holds no ACL: "_s + qt_error_string(errno)));
    } else if (setUp == u"immutable"_s) {
        if (const int error = setFlags(state(), FS_IMMUTABLE_FL))
            QSKIP(qPrintable(u"This file system marks no file immutable: "_s +
                             qt_error_string(error)));
    } else if (setUp == u"file mount"_s) {
        writeFile(elsewhere, old);
        // The mount exists only in the child, whose writes through the state's name land in this
        // outside file. The parent still sees the file beneath the mount.
        holder = elsewhere;
    } else if (setUp == u"unlistable folder, two links"_s) {
        QCOMPARE(::link(target.constData(), native(m_dir->filePath(u"link.zst"_s)).constData()), 0);
        // With root as owner and mode 0711 the player can reach the file by name, but can neither
        // list the folder nor create a copy in it.
        QCOMPARE(::chown(native(folder()).constData(), 0, 0), 0);
        QCOMPARE(::chmod(native(folder()).constData(), 0711), 0);
    } else if (setUp == u"not UTF-8"_s) {
        holder.clear();
    }
    // A save that does not succeed must leave none of its patches behind, not even one of the
    // three.
    if (status != Status::Done)
        expected = old;

    // Taken after the parent's own chown, chmod and link, so that a difference found later comes
    // from the child.
    struct stat before = {};
    QCOMPARE(::stat(target.constData(), &before), 0);
    const int code = exitCodeInChild([&]() -> int {
        // Namespace and mounts need root, so they come before the switch to the player further
        // down.
        if ((setUp == u"read-only mount"_s || setUp == u"file mount"_s) && !ownMountNamespace())
            return Refused;
        // Two calls are needed: a bind mount ignores the read-only flag when it is made, and takes
        // it only on a remount.
        if (setUp == u"read-only mount"_s &&
            (::mount(native(folder()).constData(), native(folder()).constData(), nullptr, MS_BIND,
                     nullptr) != 0 ||
             ::mount(nullptr, native(folder()).constData(), nullptr,
                     MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) != 0))
            return Refused;
        if (setUp == u"file mount"_s && ::mount(native(elsewhere).constData(), target.constData(),
                                                nullptr, MS_BIND, nullptr) != 0)
            return Refused;
        if (asPlayer && !becomeThePlayer())
            return Refused;

        QList<QByteArray> loaded;
        const FileOutcome load = StateFile::readSpans(target, PatchSpans, &loaded);
        if (load.isFailed())
            return LoadFailed;
        // Checked in both directions: protected rows must carry the note at load time already, and
        // the other rows must not.
        if ((problem == Problem::WriteProtected) != load.writeProtected())
            return LoadWithoutNote;
        if (setUp == u"changed fields"_s || setUp == u"changed elsewhere"_s) {
            QFile file(QFile::decodeName(target));
            // 5001 lies in the patch that covers 5000 to 5004, 7000 lies between patches. One byte
            // is overwritten, so the file's length gives no hint of the change.
            const qint64 at = setUp == u"changed fields"_s ? 5001 : 7000;
            if (!file.open(QIODevice::ReadWrite) || !file.seek(at) || file.write("E") != 1)
                return Refused;
        } else if (setUp == u"deleted"_s && ::unlink(target.constData()) != 0) {
            return Refused;
        }
        // Compares just the ranges under the patches with what was loaded, so the byte at 7000
        // passes and the one at 5001 ends the save as changed.
        const auto stillAsLoaded = [&loaded](const QList<QByteArray> &now) {
            return now == loaded;
        };
        return codeOf(StateFile::writePatches(target, Patches,
                                              TestSupport::unlessChanged(Patches, stillAsLoaded)));
    });
    if (code == Refused)
        QSKIP("The system refused to set this case up here (no mount namespace of our own?).");
    // The codes 240 and 241 of a load gone wrong end here as a mismatch.
    QCOMPARE(code, int(status) * 20 + int(problem));

    // The other program's byte stays, whether the save went on or not.
    if (setUp == u"changed elsewhere"_s)
        expected[7000] = 'E';
    // Here `expected` is the old contents, so the other program's byte is the single difference
    // from them.
    if (setUp == u"changed fields"_s)
        expected[5001] = 'E';
    // A save must not bring a deleted state back. With no file left, the checks of bytes and inode
    // below have nothing to look at.
    if (setUp == u"deleted"_s) {
        QVERIFY(!QFile::exists(state()));
        QCOMPARE(QDir(folder()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList());
        return;
    }
    QCOMPARE(holder.isEmpty() ? readNative(target) : readFile(holder), expected);
    // Seen from the parent, the file beneath the mount was never written.
    if (setUp == u"file mount"_s)
        QCOMPARE(readFile(state()), old);
    if (setUp == u"not UTF-8"_s)
        QCOMPARE(readFile(folder() + u"/\ufffdt\ufffd.zst"_s),
                 StateFile::Signature.toByteArray() + "other");
    if (setUp == u"unlistable folder, two links"_s)
        QCOMPARE(readFile(m_dir->filePath(u"link.zst"_s)), expected);
    struct stat after = {};
    QCOMPARE(::stat(target.constData(), &after), 0);
    if (sameFile)
        QCOMPARE(after.st_ino, before.st_ino);
    // Mode and owner must also survive where the save put a new file under the name.
    QCOMPARE(after.st_mode, before.st_mode);
    QCOMPARE(after.st_uid, before.st_uid);
    ::chmod(native(folder()).constData(), 0755);
    QCOMPARE(QDir(folder()).entryList(QDir::Files | QDir::Hidden), othersBefore);
}

void SaveRefusalsTest::loadNotesAFileThatIsNotAState_data()
{
    QTest::addColumn<QByteArray>("contents");
    QTest::addColumn<bool>("notAState");
    const QByteArray signature = StateFile::Signature.toByteArray();
    QTest::newRow("a state") << signature + "rest" << false;
    QTest::newRow("a state of the signature alone") << signature << false;
    QTest::newRow("a compressed archive") << QByteArray("\x28\xb5\x2f\xfd rest") << true;
    QTest::newRow("the signature cut short") << signature.first(20) << true;
    QTest::newRow("the signature with one byte changed")
        << QByteArray(signature).replace(6, 1, "s") + "rest" << true;
    // An empty file loads without an error and is merely noted as not being a state.
    QTest::newRow("empty") << QByteArray() << true;
}

void SaveRefusalsTest::loadNotesAFileThatIsNotAState()
{
    QFETCH(QByteArray, contents);
    QFETCH(bool, notAState);
    writeFile(state(), contents);
    QList<QByteArray> read;
    // The span from 100 to 103 lies past the end of the empty contents, and the load must still be
    // done; only the note tells the rows apart.
    const FileOutcome load = StateFile::readSpans(native(state()), {{100, 4}}, &read);
    QVERIFY(load.isDone());
    QCOMPARE(load.notAState(), notAState);
    // The note never stops a save: the window asks before it.
    QVERIFY(StateFile::writePatches(native(state()), {{100, "SAVE"}}).isDone());
    // For contents shorter than 100 bytes the save has to lengthen the file to 104 to hold the
    // patch.
    QCOMPARE(readFile(state()).mid(100, 4), QByteArray("SAVE"));
}

QTEST_GUILESS_MAIN(SaveRefusalsTest)
#include "tst_saverefusals.moc"
