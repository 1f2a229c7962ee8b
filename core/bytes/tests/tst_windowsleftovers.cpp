#include "statefile.h"
#include "statepath.h"
#include "windowspath.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <windows.h>

using namespace Qt::StringLiterals;

namespace {

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size());
}

} // namespace

// A save on Windows removes the hidden copies of its state that a killed save left, and none
// that a live save holds open.
class WindowsLeftoversTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void leftoversGoAndHeldCopiesStay();
};

void WindowsLeftoversTest::leftoversGoAndHeldCopiesStay()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = dir.filePath(u"game.zst"_s);
    writeFile(state, QByteArray(30000, 'S'));
    // A killed save's copy and the old contents it had put aside, and one in other letter case,
    // which on Windows names the same file.
    const QStringList leftovers = {u".game-zst.0.tmp"_s, u".game-zst.0.old"_s,
                                   u".GAME-ZST.7.TMP"_s};
    // The old contents of a save that is still running, which holds them open as it held the
    // state, and hidden files that are not this state's copies: those of states whose names
    // differ by a dot, a dash or a trailing dot, the player's own, and look-alikes.
    const QString held = u".game-zst.1.old"_s;
    const QStringList notItsCopies = {
        WindowsPath::hiddenCopyName(u"game.zs1"_s, 0, u".tmp"_s),
        WindowsPath::hiddenCopyName(u"game-zst"_s, 0, u".tmp"_s),
        WindowsPath::hiddenCopyName(u"game.zst."_s, 2, u".old"_s),
        WindowsPath::hiddenCopyName(u"game.zst.zst"_s, 0, u".tmp"_s),
        u".game-zst.notes.tmp"_s,
        u".game-zst.00a9f3.tmp"_s,
        u".game-zst.8.tmp"_s,
    };
    for (const QString &name : leftovers + notItsCopies + QStringList{held})
        writeFile(dir.filePath(name), "a copy");
    const HANDLE holding = CreateFileW(
        reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(dir.filePath(held)).utf16()),
        GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
        FILE_ATTRIBUTE_NORMAL, nullptr);
    QVERIFY(holding != INVALID_HANDLE_VALUE);

    const FileOutcome outcome =
        StateFile::writePatches(StatePath::fromText(state), {{100, "saved"}});
    CloseHandle(holding);
    QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
    QStringList expected = notItsCopies + QStringList{held, u"game.zst"_s};
    expected.sort(Qt::CaseInsensitive);
    QStringList now =
        QDir(dir.path())
            .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    now.sort(Qt::CaseInsensitive);
    QCOMPARE(now, expected);
}

QTEST_GUILESS_MAIN(WindowsLeftoversTest)
#include "tst_windowsleftovers.moc"
