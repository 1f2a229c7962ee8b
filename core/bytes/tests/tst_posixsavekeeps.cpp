// A save keeps what the file has besides its bytes: owner, mode bits, attributes, ACLs, links.

#include "savechildfixture.h"

#include "bytefixtures.h"
#include "faultinject/savecase.h"
#include "statefile.h"
#include "statepath.h"

#include <QFile>
#include <QMap>
#include <QTest>

#include <cerrno>
#include <cstdio>
#include <grp.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Every extended attribute of a file, the ACL among them, by name.
QMap<QByteArray, QByteArray> attributesOf(const QString &path)
{
    QMap<QByteArray, QByteArray> attributes;
    const QByteArray name = QFile::encodeName(path);
    // 65536 bytes is Linux's limit for a list of attribute names and also for a single value, so
    // one call with this size is enough and no size query is needed.
    QByteArray list(65536, '\0');
    const ssize_t n = ::listxattr(name.constData(), list.data(), size_t(list.size()));
    if (n <= 0)
        return attributes;
    list.truncate(n);
    // The names in the list each end with a zero byte, so splitting leaves an empty piece at the
    // end: "user.a\0user.b\0" gives "user.a", "user.b" and "", and the last is skipped.
    for (const QByteArray &attribute : list.split('\0')) {
        if (attribute.isEmpty())
            continue;
        QByteArray value(65536, '\0');
        const ssize_t size =
            ::getxattr(name.constData(), attribute.constData(), value.data(), size_t(value.size()));
        // Cuts the buffer to the length that was read, as a value may contain zero bytes and
        // cannot be measured by them. An attribute that cannot be read stays in the map with an
        // empty value.
        value.truncate(std::max<ssize_t>(0, size));
        attributes.insert(attribute, value);
    }
    return attributes;
}

// An access ACL in the kernel's form: user::rw-, user:1234:r--, group::r--, mask::rw-, other::---.
QByteArray groupReadMaskReadWriteAcl()
{
    // With an ACL, stat shows the mask in place of the group's bits, so this file looks like 0660
    // although its group may only read. A save that carried over the mode bits alone would let the
    // group write.
    return posixAclBytes({{0x01, 6}, {0x02, 4, 1234}, {0x04, 4}, {0x10, 6}, {0x20, 0}});
}

} // namespace

// One test, driven by rows: it prepares a file, notes its metadata, saves in a child process and
// compares the metadata afterwards.
class PosixSaveKeepsTest : public QObject, protected SaveChildFixture
{
    Q_OBJECT

private Q_SLOTS:
    void init() { makeFolder(); }
    void saveKeepsWhatTheFileHasBesidesItsBytes_data();
    void saveKeepsWhatTheFileHasBesidesItsBytes();
};

void PosixSaveKeepsTest::saveKeepsWhatTheFileHasBesidesItsBytes_data()
{
    QTest::addColumn<int>("mode");
    // An owner of -1 leaves the file with the user who runs the test, and the group is then not
    // used either.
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
    // The saving user is neither the owner 1234 nor root and may write only through group 4321.
    // Such a user cannot give a new file to 1234, so replacing the state would lose its owner.
    QTest::newRow("0660 of another user saved by a group member")
        << 0660 << 1234 << 4321 << true << false << none << none;
    QTest::newRow("two hard links") << 0644 << -1 << -1 << false << true << none << none;
    // The length 21 is given because the value has a zero byte in it; measured as a C string it
    // would end after 13 characters.
    QTest::newRow("user attribute")
        << 0644 << -1 << -1 << false << false << QByteArray("user.corvanta.note")
        << QByteArray("kept, with a \0 inside", 21);
    QTest::newRow("ACL group::r-- with mask rw-")
        << 0660 << -1 << -1 << false << false << QByteArray("system.posix_acl_access")
        << groupReadMaskReadWriteAcl();
}

void PosixSaveKeepsTest::saveKeepsWhatTheFileHasBesidesItsBytes()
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
    // The owner is set before the mode, because chown can clear the setuid and setgid bits that
    // one row wants kept.
    if (owner >= 0)
        QCOMPARE(::chown(name.constData(), uid_t(owner), gid_t(group)), 0);
    // Setting the ACL has already set the mode bits, and a chmod afterwards would write into the
    // ACL's own entries.
    if (!attribute.startsWith("system.posix_acl"))
        QCOMPARE(::chmod(name.constData(), mode_t(mode)), 0);
    if (hardLink)
        QCOMPARE(
            ::link(name.constData(), QFile::encodeName(m_folder + u"/other.zst"_s).constData()), 0);
    // Taken once the setup is complete, so the comparison is with what the file system really
    // stored and not with the row's values.
    struct stat before = {};
    QCOMPARE(::stat(name.constData(), &before), 0);
    const QMap<QByteArray, QByteArray> attributesBefore = attributesOf(state());

    const QString target = state();
    // The save runs in a child because the group member's row gives up root for good, which the
    // test process needs for its other rows.
    const int code = exitCodeInChild([&] {
        if (byGroupMember) {
            const gid_t groups[] = {gid_t(group)};
            // The outer folder must let the other user pass and the inner one must let it create
            // files. The groups come first and setuid last: once the user id has changed, the
            // process may no longer change its groups. Exit code 3 tells a failed setup from a
            // failed save, which gives 1.
            if (::chmod(QFile::encodeName(m_dir->path()).constData(), 0755) != 0 ||
                ::chmod(QFile::encodeName(m_folder).constData(), 0777) != 0 ||
                ::setgroups(1, groups) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0)
                return 3;
        }
        const FileOutcome outcome =
            StateFile::writePatches(StatePath::fromText(target), SaveCase::patches());
        if (!outcome.isDone())
            std::fprintf(stderr, "%s\n", qPrintable(outcome.reason()));
        return outcome.isDone() ? 0 : 1;
    });
    QCOMPARE(code, 0);

    struct stat after = {};
    QCOMPARE(::stat(name.constData(), &after), 0);
    // The mask 07777 compares the permission, setuid, setgid and sticky bits and leaves out the
    // file type.
    QCOMPARE(after.st_mode & 07777, before.st_mode & 07777);
    QCOMPARE(after.st_uid, before.st_uid);
    QCOMPARE(after.st_gid, before.st_gid);
    QCOMPARE(attributesOf(state()), attributesBefore);
    QCOMPARE(readFile(state()), fresh);
    if (hardLink) {
        // The same inode number shows that the file was written in place. A replaced file would
        // leave the second name with the old contents.
        QCOMPARE(after.st_ino, before.st_ino);
        QCOMPARE(readFile(m_folder + u"/other.zst"_s), fresh);
    }
    // Two entries with the second link and one without, so a temporary file left behind fails the
    // row.
    QCOMPARE(entriesOf(m_folder).size(), hardLink ? 2 : 1);
}

QTEST_MAIN(PosixSaveKeepsTest)
#include "tst_posixsavekeeps.moc"
