/*
 * Checks the path rules of WindowsPath on text alone: which spellings count as full, how a full
 * path gets its extended form, what a state's hidden copies are called, and where a VirtualStore
 * copy would lie. Each test is a pair: Qt Test runs the function ending in _data first, then calls
 * its partner once for each row, which fetches the columns by name and compares. The rows share
 * nothing, so one can be added or dropped without touching another.
 */
#include "leftovercopies.h"
#include "windowspath.h"

#include <QRegularExpression>
#include <QTest>

using namespace Qt::StringLiterals;

// Wine opens long paths without the `\\?\` prefix too, so the prefix is checked here, as text.
class WindowsPathTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fullPaths_data();
    void fullPaths();
    void extendedForm_data();
    void extendedForm();
    void hiddenCopyNameIsNoState_data();
    void hiddenCopyNameIsNoState();
    void virtualStoreCopy_data();
    void virtualStoreCopy();
};

void WindowsPathTest::fullPaths_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("full");
    QTest::newRow("drive") << u"C:\\Games\\game.zst"_s << true;
    // The trailing dot belongs to the file name and has no say in whether the path is full.
    QTest::newRow("drive, forward slashes") << u"c:/Games/game.zst."_s << true;
    QTest::newRow("UNC") << u"\\\\server\\share\\game.zst"_s << true;
    QTest::newRow("UNC, forward slashes") << u"//server/share/game.zst"_s << true;
    // This and the device row begin with two backslashes as a UNC path does, so a test for those
    // two characters alone would wrongly accept them.
    QTest::newRow("extended") << u"\\\\?\\C:\\game.zst"_s << false;
    QTest::newRow("device") << u"\\\\.\\pipe\\game"_s << false;
    QTest::newRow("relative") << u"Games\\game.zst"_s << false;
    // Without a separator after the colon, the path depends on the current folder of drive C.
    QTest::newRow("drive-relative") << u"C:game.zst"_s << false;
    QTest::newRow("rooted without drive") << u"\\Games\\game.zst"_s << false;
}

void WindowsPathTest::fullPaths()
{
    QFETCH(QString, path);
    QFETCH(bool, full);
    QCOMPARE(WindowsPath::isFull(path), full);
}

void WindowsPathTest::extendedForm_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("expected");
    // 3 + 300 + 9 = 312 characters, well past the limit of 260.
    const QString deep = u"C:\\"_s + QString(300, u'd') + u"\\game.zst"_s;
    QTest::newRow("drive") << u"C:\\Games\\game.zst"_s << u"\\\\?\\C:\\Games\\game.zst"_s;
    // Windows takes what follows the prefix literally, so forward slashes have to be turned before
    // it is added.
    QTest::newRow("drive, forward slashes")
        << u"d:/Games/game.zst"_s << u"\\\\?\\d:\\Games\\game.zst"_s;
    QTest::newRow("longer than 260") << deep << u"\\\\?\\"_s + deep;
    QTest::newRow("Greek name") << u"C:\\\u03a0\u03bb\u03bf\u03af\u03bf.zst"_s
                                << u"\\\\?\\C:\\\u03a0\u03bb\u03bf\u03af\u03bf.zst"_s;
    // The two leading backslashes give way to the prefix with UNC, rather than following it.
    QTest::newRow("UNC") << u"\\\\server\\share\\game.zst"_s
                         << u"\\\\?\\UNC\\server\\share\\game.zst"_s;
    // Extending twice must equal extending once, so a caller may pass a path that already has the
    // prefix.
    QTest::newRow("already extended")
        << u"\\\\?\\C:\\Games\\game.zst"_s << u"\\\\?\\C:\\Games\\game.zst"_s;
    QTest::newRow("already extended UNC")
        << u"\\\\?\\UNC\\server\\share\\g.zst"_s << u"\\\\?\\UNC\\server\\share\\g.zst"_s;
    QTest::newRow("device") << u"\\\\.\\pipe\\game"_s << u"\\\\.\\pipe\\game"_s;
    // This row and the two after it depend on a current folder or drive, which the prefix would
    // stop Windows from applying, so they come back unchanged.
    QTest::newRow("relative") << u"Games\\game.zst"_s << u"Games\\game.zst"_s;
    QTest::newRow("drive-relative") << u"C:game.zst"_s << u"C:game.zst"_s;
    QTest::newRow("rooted without drive") << u"\\Games\\game.zst"_s << u"\\Games\\game.zst"_s;
}

void WindowsPathTest::extendedForm()
{
    QFETCH(QString, full);
    QFETCH(QString, expected);
    QCOMPARE(WindowsPath::extended(full), expected);
}

void WindowsPathTest::hiddenCopyNameIsNoState_data()
{
    QTest::addColumn<QString>("stateName");
    QTest::newRow("plain") << u"game.zst"_s;
    QTest::newRow("capitals") << u"GAME.ZS3"_s;
    // A dot merely put in front would give .zsnes.zs1, whose very start already matches the
    // dialog's pattern.
    QTest::newRow("beginning with zs") << u"zsnes.zs1"_s;
    QTest::newRow("beginning with ZS") << u"ZS.ZST"_s;
    QTest::newRow("several dots") << u"a.zs.b.zs9"_s;
    QTest::newRow("ending in a dot") << u"game.zst."_s;
    QTest::newRow("dot first") << u".zst"_s;
    QTest::newRow("Greek") << u"\u03a0\u03bb\u03bf\u03af\u03bf.zs0"_s;
    // This name has 254 characters; a leading dot, a slot such as .0 and .tmp would make 261, so
    // the copy's name has to be shortened.
    QTest::newRow("long") << QString(250, u'z') + u".zst"_s;
}

// The open dialog offers every name that *.zs* matches, in any letter case; a copy it offered
// could be loaded half-written.
void WindowsPathTest::hiddenCopyNameIsNoState()
{
    QFETCH(QString, stateName);
    const QRegularExpression offered(QRegularExpression::wildcardToRegularExpression(u"*.zs*"_s),
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList names;
    // The last slot has the highest number, and so the most digits to fit into the length limit.
    for (const int slot : {0, 1, LeftoverCopies::Slots - 1}) {
        for (const QString &ending : {u".tmp"_s, u".old"_s}) {
            const QString name = WindowsPath::hiddenCopyName(stateName, slot, ending);
            QVERIFY2(!offered.match(name).hasMatch(), qPrintable(name));
            QVERIFY(name.startsWith(u'.'));
            QVERIFY2(name.size() <= 255, qPrintable(QString::number(name.size())));
            // A separator would put the copy in another folder than the state's.
            QVERIFY(!name.contains(u'\\') && !name.contains(u'/'));
            names.append(name);
        }
    }
    // Three slots with two endings must give six different names, even after a long name is
    // shortened; a clash would leave fewer.
    names.removeDuplicates();
    QCOMPARE(names.size(), 6);
}

void WindowsPathTest::virtualStoreCopy_data()
{
    QTest::addColumn<QString>("full");
    QTest::addColumn<QString>("expected");
    const QString store = u"C:\\Users\\ann\\AppData\\Local\\VirtualStore\\"_s;
    QTest::newRow("under Program Files (x86)") << u"C:\\Program Files (x86)\\Emu\\game.zs1"_s
                                               << store + u"Program Files (x86)\\Emu\\game.zs1"_s;
    QTest::newRow("under Program Files")
        << u"C:\\Program Files\\Emu\\game.zst"_s << store + u"Program Files\\Emu\\game.zst"_s;
    // The folder is matched in any letter case, but the result keeps the spelling of the path
    // asked about.
    QTest::newRow("letter case of the folder")
        << u"c:\\PROGRAM FILES\\Emu\\game.zst"_s << store + u"PROGRAM FILES\\Emu\\game.zst"_s;
    QTest::newRow("forward slashes")
        << u"C:/Program Files/Emu/game.zst"_s << store + u"Program Files\\Emu\\game.zst"_s;
    // The match has to end at a separator, not just share the first letters.
    QTest::newRow("a folder that only begins alike")
        << u"C:\\Program Files Old\\Emu\\game.zst"_s << QString();
    QTest::newRow("the folder itself") << u"C:\\Program Files\\"_s << QString();
    QTest::newRow("elsewhere") << u"C:\\Games\\game.zst"_s << QString();
    QTest::newRow("another drive") << u"D:\\Program Files\\Emu\\game.zst"_s << QString();
    QTest::newRow("not full") << u"Program Files\\Emu\\game.zst"_s << QString();
}

void WindowsPathTest::virtualStoreCopy()
{
    QFETCH(QString, full);
    QFETCH(QString, expected);
    // One folder ends in a backslash and one does not, and both must work. The empty entry must
    // match nothing, or C:\Games\game.zst would get a copy too.
    const QStringList folders{u"C:\\Program Files"_s, u"C:\\Program Files (x86)\\"_s, QString()};
    QCOMPARE(WindowsPath::virtualStoreOf(full, folders, u"C:\\Users\\ann\\AppData\\Local\\"_s),
             expected);
    // With no local folder there is no store to point to, so even the rows that expect a copy
    // above get an empty string here.
    QCOMPARE(WindowsPath::virtualStoreOf(full, folders, QString()), QString());
}

QTEST_GUILESS_MAIN(WindowsPathTest)
#include "tst_windowspath.moc"
