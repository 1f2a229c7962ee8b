/*
 * Checks how the party table moves between a state file and memory, byte for byte. It fixes where
 * the fields of a 50-byte record lie, then loads and saves whole files through the document and
 * compares them with the bytes written beforehand. The records hold gap bytes that belong to no
 * field and must survive a save, while padding in names is rewritten as NULs, so the expected
 * bytes pass through the same padding rule first. Files that end inside the table, or that cannot
 * be loaded, are covered too.
 */
#include "bytefixtures.h"
#include "fieldkinds.h"
#include "partydocument.h"
#include "partytable.h"
#include "statefixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// What a save makes of the file's bytes when nothing was edited: only name padding changes.
QByteArray withNamePaddingAsNul(QByteArray bytes)
{
    // k counts from 0 here, while record() and offsetOf() count members from 1, so k = 0 is member
    // 1.
    for (int k = 0; k < PartyTable::Count; ++k) {
        for (qsizetype at : {qsizetype(0), qsizetype(13)}) {
            const qsizetype offset = PartyTable::Offset + k * PartyRecord::Size + at;
            // The replacement is as long as the name it replaces, so later offsets do not shift.
            bytes.replace(offset, 13, SpacesToNul(QByteArrayView(bytes).sliced(offset, 13)));
        }
    }
    return bytes;
}

// Random bytes with spaces planted in the names, so that padding occurs in every record.
QByteArray randomState(qsizetype size, quint32 seed)
{
    QByteArray bytes = stateBytes(size, seed);
    for (int k = 0; k < PartyTable::Count; ++k) {
        const qsizetype record = PartyTable::Offset + k * PartyRecord::Size;
        // Members with odd numbers (k even) get "Ana" with a NUL and stray bytes behind it, the
        // others "Las Palmas". The explicit 13 keeps the view from ending at that NUL.
        bytes.replace(record, 13,
                      k % 2 ? QByteArrayView("Las Palmas   ")
                            : QByteArrayView("Ana  \0 x  \xff  ", 13));
        // A last name of nothing but spaces is all padding, so every record has bytes that a save
        // must change.
        bytes.replace(record + 13, 13, QByteArray(13, ' '));
    }
    return bytes;
}

} // namespace

class PartyTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void recordFieldsSitAtTheirOffsets();
    void membersLieAsTheFileHoldsThem();
    void loadReadsEveryRecordAsItsFields();
    void saveWithoutEditsChangesOnlyNamePaddingAndKeepsGaps();
    void shipROfTheLastRecordLandsAtItsOffsets();
    void shortFileLoadsZerosAndSaveExtendsIt();
    void failedLoadKeepsTheTable();
    void saveReadsTheFileBack();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray native(const QString &name) const { return QFile::encodeName(path(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A table of these records loads by one copy of the file's bytes, which holds only while
// each member lies at its field's offset.
void PartyTableTest::membersLieAsTheFileHoldsThem()
{
    if (!PartyRecord::LaidOutAsInFile)
        QSKIP("Loaded field by field on this machine");
    QVERIFY(RecordLayout::membersLieAtTheirOffsets<PartyRecord>());
}

void PartyTableTest::recordFieldsSitAtTheirOffsets()
{
    QByteArray bytes(PartyRecord::Size, '\0');
    // Thirteen letters fill the field and leave no room for a NUL, so reading the name has to stop
    // at the field's width.
    bytes.replace(0, 13, "Constantinopl");
    bytes.replace(13, 3, "Ana");
    // The values 0x81 to 0x8a go into the gaps at 26, 35, 42 and 49. No field shows them, so only
    // the comparison of the whole record at the end can tell that they were kept.
    bytes.replace(26, 2, "\x81\x82");
    bytes.replace(28, 7, "\x01\x02\x03\x04\x05\x06\x07");
    bytes[35] = '\x83';
    bytes.replace(36, 2, "\x08\x09");
    // Two signed 16-bit numbers, low byte first: ff ff is -1 for ShipR, and 0f 27 is 0x270f, or
    // 9999, for SwordR.
    bytes.replace(38, 4, "\xff\xff\x0f\x27");
    bytes.replace(42, 6, "\x84\x85\x86\x87\x88\x89");
    // Skills is an unsigned byte: 0xfe must read as 254, not -2.
    bytes[48] = '\xfe';
    bytes[49] = '\x8a';

    const PartyRecord r = PartyRecord::fromBytes(bytes);
    QCOMPARE(FieldKinds::shownText(r.FName), u"Constantinopl"_s);
    QCOMPARE(FieldKinds::shownText(r.LName), u"Ana"_s);
    const QList<qint64> numbers = {
        r.number(PartyField::Flag),   r.number(PartyField::Anchor), r.number(PartyField::BookNPen),
        r.number(PartyField::Symbol), r.number(PartyField::Hand),   r.number(PartyField::Sword),
        r.number(PartyField::Heart),  r.number(PartyField::ShipL),  r.number(PartyField::SwordL),
        r.number(PartyField::ShipR),  r.number(PartyField::SwordR), r.number(PartyField::Skills)};
    QCOMPARE(numbers, (QList<qint64>{1, 2, 3, 4, 5, 6, 7, 8, 9, -1, 9999, 254}));
    QCOMPARE(r.toBytes(), bytes);
}

// A load copies the table whole where the records' members lie as the file's bytes do; it
// must read each member as the field-by-field reading does, the 16-bit numbers included.
void PartyTableTest::loadReadsEveryRecordAsItsFields()
{
    const QByteArray bytes = stateBytes(PartyTable::End, 16);
    writeFile(path(u"game.zst"_s), bytes);
    PartyDocument party;
    // The reference is taken before the load and read after it, so the checks rely on the document
    // filling this same table.
    const PartyTable &table = party.table();
    QVERIFY(party.LoadParty(native(u"game.zst"_s)).isDone());
    for (int k = 1; k <= PartyTable::Count; ++k) {
        const PartyRecord expected = PartyRecord::fromBytes(
            QByteArrayView(bytes).sliced(PartyTable::offsetOf(k), PartyRecord::Size));
        const PartyRecord &loaded = table.record(k);
        QCOMPARE(loaded.FName, expected.FName);
        QCOMPARE(loaded.LName, expected.LName);
        // Walks the numeric fields by their enum values, which works while Flag comes first,
        // Skills last and no value between them is unused.
        for (int f = int(PartyField::Flag); f <= int(PartyField::Skills); ++f)
            QCOMPARE(loaded.number(PartyField(f)), expected.number(PartyField(f)));
        // Compares the gap bytes as well, which the field checks above cannot see.
        QCOMPARE(loaded.toBytes(), expected.toBytes());
    }
}

void PartyTableTest::saveWithoutEditsChangesOnlyNamePaddingAndKeepsGaps()
{
    // The file is longer than the table, so the comparison also covers the bytes after its end,
    // which a save must carry over.
    const QByteArray bytes = randomState(20000, 11);
    writeFile(path(u"game.zst"_s), bytes);
    PartyDocument party;
    QVERIFY(party.LoadParty(native(u"game.zst"_s)).isDone());
    QVERIFY(party.SaveParty(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());

    const QByteArray saved = readFile(path(u"game.zst"_s));
    QCOMPARE(saved, withNamePaddingAsNul(bytes));
    // Guards the test itself: if the fixture held no padding to rewrite, the comparison above
    // would prove less than it claims.
    QVERIFY(saved != bytes);
    for (int k = 0; k < PartyTable::Count; ++k) {
        const qsizetype record = PartyTable::Offset + k * PartyRecord::Size;
        // These are the gaps between the fields, as offset and width within a record.
        for (auto [at, width] : {std::pair{26, 2}, {35, 1}, {42, 6}, {49, 1}})
            QCOMPARE(saved.mid(record + at, width), bytes.mid(record + at, width));
    }
}

void PartyTableTest::shipROfTheLastRecordLandsAtItsOffsets()
{
    const QByteArray bytes = randomState(PartyTable::End, 12);
    writeFile(path(u"game.zst"_s), bytes);
    PartyDocument party;
    QVERIFY(party.LoadParty(native(u"game.zst"_s)).isDone());
    party.change(120, [](PartyRecord &r) { r.setNumber(PartyField::ShipR, 9999); });
    QVERIFY(party.SaveParty(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());

    const QByteArray saved = readFile(path(u"game.zst"_s));
    // Member 120 starts at 18765 and ShipR lies 38 bytes in, so its two bytes are 18803 and 18804.
    // The padding is normalised first so that only the edit remains as a difference.
    QCOMPARE(differingOffsets(saved, withNamePaddingAsNul(bytes)),
             (QList<qsizetype>{18803, 18804}));
    QCOMPARE(saved.mid(18803, 2), QByteArray("\x0f\x27"));
}

void PartyTableTest::shortFileLoadsZerosAndSaveExtendsIt()
{
    // The file ends 70 bytes into the table: member 1 is whole, member 2 has its first 20 bytes,
    // and the others have none.
    const QByteArray bytes = stateBytes(PartyTable::Offset + 70, 13);
    writeFile(path(u"short.zst"_s), bytes);
    PartyDocument party;
    const PartyTable &table = party.table();
    QVERIFY(party.LoadParty(native(u"short.zst"_s)).isDone());
    QCOMPARE(table.record(1).toBytes(), bytes.mid(PartyTable::Offset, 50));
    // The cut falls inside member 2's last name; what was read stays and the other 30 bytes are
    // zeros.
    QCOMPARE(table.record(2).toBytes(),
             bytes.mid(PartyTable::Offset + 50, 20) + QByteArray(30, '\0'));
    QCOMPARE(table.record(120).toBytes(), QByteArray(50, '\0'));

    QVERIFY(party.SaveParty(native(u"short.zst"_s), SaveCheck::AgainstLoad).isDone());
    const QByteArray saved = readFile(path(u"short.zst"_s));
    QCOMPARE(saved.size(), PartyTable::End);
    QCOMPARE(saved.first(PartyTable::Offset), bytes.first(PartyTable::Offset));
    // The save writes the whole table, so the zeros that stood in for the absent bytes are now in
    // the file.
    QCOMPARE(saved.sliced(PartyTable::Offset + 70),
             QByteArray(PartyTable::End - PartyTable::Offset - 70, '\0'));
}

void PartyTableTest::failedLoadKeepsTheTable()
{
    writeFile(path(u"game.zst"_s), randomState(PartyTable::End, 14));
    PartyDocument party;
    const PartyTable &table = party.table();
    QVERIFY(party.LoadParty(native(u"game.zst"_s)).isDone());
    // A copy of the bytes, since the table itself is what a failed load might disturb.
    const QByteArray before = table.toBytes();
    QVERIFY(party.LoadParty(native(u"missing.zst"_s)).isFailed());
    // A folder's path exists but cannot be read as a state, which is a different failure from a
    // name that is not there.
    QVERIFY(party.LoadParty(QFile::encodeName(m_dir->path())).isFailed());
    QCOMPARE(table.toBytes(), before);
}

void PartyTableTest::saveReadsTheFileBack()
{
    writeFile(path(u"game.zst"_s), randomState(PartyTable::End, 15));
    PartyDocument party;
    const PartyTable &table = party.table();
    QVERIFY(party.LoadParty(native(u"game.zst"_s)).isDone());
    QVERIFY(party.SaveParty(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());
    // The file was loaded with spaces in its names and now has NULs there, so the two agree only
    // if the table's bytes carry the padding that the save wrote.
    QCOMPARE(table.toBytes(), readFile(path(u"game.zst"_s)).sliced(PartyTable::Offset));
    QCOMPARE(FieldKinds::shownText(table.record(1).FName), u"Ana"_s);
    QCOMPARE(FieldKinds::shownText(table.record(2).FName), u"Las Palmas"_s);
}

// Runs with a QCoreApplication and no windows, so these tests need no display.
QTEST_GUILESS_MAIN(PartyTableTest)
#include "tst_partytable.moc"
