#include "miscdocument.h"
#include "miscfieldoffsets.h"
#include "miscfields.h"
#include "miscshown.h"
#include "statefixtures.h"

#include "bytefixtures.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// The misc program's field map and its routines, without a window.
class MiscFieldsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void fieldsCoverExactlyTheirOffsets();
    void saveChecksAgainstTheLoadOnlyWhenAsked_data();
    void saveChecksAgainstTheLoadOnlyWhenAsked();
    void clashesNameEachValueAsTheWindowDoes_data();
    void clashesNameEachValueAsTheWindowDoes();

private:
    // Writes game.zst of random bytes with every field zero, loads it and shows it as the
    // window does.
    bool loadShown(QByteArray &bytes, MiscDocument &misc, int seed) const
    {
        bytes = stateBytes(40000, seed);
        for (qsizetype at : fieldOffsets())
            bytes[at] = '\0';
        writeFile(path(u"game.zst"_s), bytes);
        if (!misc.LoadMisc(native(u"game.zst"_s)).isDone())
            return false;
        showAsTheWindowDoes(misc);
        return true;
    }
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray native(const QString &name) const { return QFile::encodeName(path(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void MiscFieldsTest::fieldsCoverExactlyTheirOffsets()
{
    QList<qsizetype> offsets = fieldOffsets().values();
    std::sort(offsets.begin(), offsets.end());
    QList<qsizetype> expected = {11308};
    for (qsizetype at = 12723; at <= 12734; ++at)
        expected.append(at);
    for (qsizetype at = 12807; at <= 12810; ++at)
        expected.append(at);
    expected.append(19825);
    for (qsizetype at = 32627; at <= 32639; ++at)
        expected.append(at);
    QCOMPARE(offsets, expected);
}

void MiscFieldsTest::saveChecksAgainstTheLoadOnlyWhenAsked_data()
{
    QTest::addColumn<qsizetype>("changedMeanwhile"); // a byte another program set to 9, or -1
    QTest::addColumn<SaveCheck>("check");
    QTest::addColumn<bool>("writes");
    QTest::newRow("checked, nothing changed") << qsizetype(-1) << SaveCheck::AgainstLoad << true;
    QTest::newRow("checked, another program's byte changed")
        << qsizetype(100) << SaveCheck::AgainstLoad << true;
    QTest::newRow("checked, its days changed")
        << qsizetype(19825) << SaveCheck::AgainstLoad << true;
    QTest::newRow("checked, its gold changed")
        << qsizetype(12807) << SaveCheck::AgainstLoad << false;
    QTest::newRow("unchecked, its gold changed") << qsizetype(12807) << SaveCheck::None << true;
}

// Only the gold is edited. The days that another program changed are no edit of this
// window's, so a save keeps them as that program left them; another program's gold meets the
// edit, and only a save without the check writes over it.
void MiscFieldsTest::saveChecksAgainstTheLoadOnlyWhenAsked()
{
    QFETCH(qsizetype, changedMeanwhile);
    QFETCH(SaveCheck, check);
    QFETCH(bool, writes);

    QByteArray bytes;
    MiscDocument misc;
    QVERIFY(loadShown(bytes, misc, 51));
    if (changedMeanwhile >= 0) {
        bytes[changedMeanwhile] = 9;
        writeFile(path(u"game.zst"_s), bytes);
    }
    misc.setNumber(10, 1234); // txtGold

    const FileOutcome outcome = misc.SaveMisc(native(u"game.zst"_s), check);
    QCOMPARE(outcome.status(),
             writes ? FileOutcome::Status::Done : FileOutcome::Status::ChangedOnDisk);
    QByteArray expected = bytes;
    if (writes) {
        expected.replace(12807, 4, QByteArrayView("\xd2\x04\x00\x00", 4));
        expected[19825] = changedMeanwhile == 19825 ? 9 : 0;
        expected.replace(32627, 13, QByteArray(13, ' '));
    }
    QCOMPARE(differingOffsets(readFile(path(u"game.zst"_s)), expected), QList<qsizetype>());
    // A save that wrote reads the fields back, the other program's days too.
    QCOMPARE(misc.shownValue(10), u"1234"_s);
    QCOMPARE(misc.shownValue(11), writes && changedMeanwhile == 19825 ? u"9"_s : u"0"_s);
    QCOMPARE(misc.holdsEdits(), !writes);
}

void MiscFieldsTest::clashesNameEachValueAsTheWindowDoes_data()
{
    QTest::addColumn<int>("field");
    QTest::addColumn<QString>("spoken");
    QTest::newRow("wind") << 0 << u"Wind"_s;
    QTest::newRow("chest") << 3 << u"T Chest"_s;
    QTest::newRow("the first fame") << 4 << u"Portugal's fame"_s;
    QTest::newRow("the last fame") << 9 << u"Holland's fame"_s;
    QTest::newRow("gold") << 10 << u"Gold"_s;
    QTest::newRow("days") << 11 << u"Days at Sea"_s;
    QTest::newRow("the port name") << 12 << u"the first port's name"_s;
}

// A fame box's label is the nation alone: the list of values that both sides changed says
// whose fame it is.
void MiscFieldsTest::clashesNameEachValueAsTheWindowDoes()
{
    QFETCH(int, field);
    QFETCH(QString, spoken);
    QByteArray bytes;
    MiscDocument misc;
    QVERIFY(loadShown(bytes, misc, 52));
    const MiscField &edited = MiscFields::all()[std::size_t(field)];
    if (edited.kind == MiscField::Kind::Name)
        misc.setName(u"Lisboa"_s);
    else
        misc.setNumber(field, 12);
    bytes[edited.offset] = 9;
    writeFile(path(u"game.zst"_s), bytes);

    QCOMPARE(misc.SaveMisc(native(u"game.zst"_s), SaveCheck::AgainstLoad).status(),
             FileOutcome::Status::ChangedOnDisk);
    QCOMPARE(misc.clashingFields(), QStringList{spoken});
}

QTEST_GUILESS_MAIN(MiscFieldsTest)
#include "tst_miscfields.moc"
