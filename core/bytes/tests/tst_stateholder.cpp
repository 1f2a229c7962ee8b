#include "bytefixtures.h"
#include "holderprocess.h"
#include "statefile.h"
#include "statepath.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

const QList<FilePatch> Patches = {{100, "our field"}, {20000, "another field"}};

// The emulator's writes of one round, apart from the save's fields and from each other's.
QList<FilePatch> emulatorWrites(int round, const QString &when)
{
    const qint64 at = 40000 + round * 1000 + (when == u"after"_s ? 500 : 0);
    return {{at, "emulator " + when.toLatin1() + ' ' + QByteArray::number(round)}};
}

void apply(QByteArray &bytes, const QList<FilePatch> &patches)
{
    bytes.resize(std::max<qint64>(bytes.size(), StateFile::endOf(patches)), '\0');
    StateFile::applyPatches(bytes, 0, patches);
}

} // namespace

// An emulator that keeps the state open and writes through its descriptor while the player
// saves beside it: each of its writes, before the save and after it, must land in the file that
// the state's name holds, not in one that a copy put out of the way.
class StateHolderTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void emulatorKeepsItsWritesAcrossSaves_data();
    void emulatorKeepsItsWritesAcrossSaves();
};

void StateHolderTest::emulatorKeepsItsWritesAcrossSaves_data()
{
    QTest::addColumn<qsizetype>("size");
    QTest::addColumn<int>("rounds");
    QTest::addColumn<bool>("shareDelete");
    QTest::newRow("a state of 300 KB, 10 rounds") << qsizetype(300000) << 10 << false;
    // The save's last field lies past the end, so the save lengthens the file under the
    // emulator.
    QTest::newRow("a state shorter than the fields") << qsizetype(15000) << 3 << false;
#ifdef _WIN32
    // Sharing deletion too, it lets a copy replace the state under it.
    QTest::newRow("an emulator that shares deleting") << qsizetype(300000) << 3 << true;
#endif
}

void StateHolderTest::emulatorKeepsItsWritesAcrossSaves()
{
    QFETCH(qsizetype, size);
    QFETCH(int, rounds);
    QFETCH(bool, shareDelete);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString state = dir.filePath(u"game.zst"_s);
    QByteArray expected = randomBytes(size, 31);
    writeFile(state, expected);

    HolderProcess emulator;
    emulator.start(state, shareDelete);
    QVERIFY(emulator.waitUntilOpen());
    QStringList lost;
    for (int round = 0; round < rounds; ++round) {
        for (const QString &when : {u"before"_s, u"after"_s}) {
            if (when == u"after"_s) {
                const FileOutcome outcome =
                    StateFile::writePatches(StatePath::fromText(state), Patches);
                QVERIFY2(outcome.isDone(), qPrintable(outcome.reason()));
                apply(expected, Patches);
            }
            for (const FilePatch &write : emulatorWrites(round, when)) {
                QVERIFY(emulator.write(write.offset, write.bytes));
                apply(expected, {write});
            }
        }
        const QByteArray now = readFile(state);
        for (const QString &when : {u"before"_s, u"after"_s})
            for (const FilePatch &write : emulatorWrites(round, when))
                if (now.mid(write.offset, write.bytes.size()) != write.bytes)
                    lost.append(u"round %1 %2"_s.arg(round).arg(when));
    }
    QVERIFY(emulator.finish());
    QVERIFY2(lost.isEmpty(), qPrintable(u"the emulator's writes lost: "_s + lost.join(u", "_s)));
    QCOMPARE(readFile(state), expected);
    QCOMPARE(QDir(dir.path())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot),
             QStringList{u"game.zst"_s});
}

QTEST_GUILESS_MAIN(StateHolderTest)
#include "tst_stateholder.moc"
