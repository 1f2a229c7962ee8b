#include "bytefixtures.h"
#include "fieldkinds.h"
#include "portroutines.h"
#include "porttable.h"
#include "statefixtures.h"

#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

class PortTableTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void recordFieldsSitAtTheirOffsets();
    void membersLieAsTheFileHoldsThem();
    void saveWithoutEditsChangesOnlyNamePaddingAndKeepsGaps();
    void foundMarkIsWrittenAtItsOffset();
    void routinesSayWhetherTheyReadTheFile_data();
    void routinesSayWhetherTheyReadTheFile();

private:
    QString path(const QString &name) const { return m_dir->filePath(name); }
    QByteArray native(const QString &name) const { return QFile::encodeName(path(name)); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

// A table of these records loads by one copy of the file's bytes, which holds only while
// each member lies at its field's offset.
void PortTableTest::membersLieAsTheFileHoldsThem()
{
    if (!PortRecord::LaidOutAsInFile)
        QSKIP("Loaded field by field on this machine");
    QVERIFY(RecordLayout::membersLieAtTheirOffsets<PortRecord>());
}

void PortTableTest::recordFieldsSitAtTheirOffsets()
{
    const QByteArray bytes("Las Palmas \0\0\x81\x82\x83\x84\x05\x85\x86\x87\x88", 22);
    const PortRecord r = PortRecord::fromBytes(bytes);
    QCOMPARE(FieldKinds::shownText(r.Name), u"Las Palmas"_s);
    QCOMPARE(r.Found, quint8(5));
    QCOMPARE(r.toBytes(), bytes);
}

void PortTableTest::saveWithoutEditsChangesOnlyNamePaddingAndKeepsGaps()
{
    QByteArray bytes = stateBytes(PortTable::End + 500, 41);
    for (int port = 1; port <= PortTable::Count; port += 3)
        bytes.replace(PortTable::offsetOf(port), 13, "Las Palmas   ");
    writeFile(path(u"game.zst"_s), bytes);

    PortTable table, asLoaded;
    QVERIFY(Process::LoadPorts(native(u"game.zst"_s), table, asLoaded).outcome.isDone());
    QVERIFY(Process::SavePorts(native(u"game.zst"_s), table, asLoaded, SaveCheck::AgainstLoad)
                .outcome.isDone());
    const QByteArray saved = readFile(path(u"game.zst"_s));

    QByteArray expected = bytes;
    for (int port = 1; port <= PortTable::Count; ++port)
        expected.replace(PortTable::offsetOf(port), 13,
                         SpacesToNul(QByteArrayView(bytes).sliced(PortTable::offsetOf(port), 13)));
    QCOMPARE(saved, expected);
    QCOMPARE(saved.mid(PortTable::offsetOf(1), 13), QByteArray("Las Palmas\0\0\0", 13));
    for (int port = 1; port <= PortTable::Count; ++port) {
        QCOMPARE(saved.mid(PortTable::offsetOf(port) + 13, 4),
                 bytes.mid(PortTable::offsetOf(port) + 13, 4));
        QCOMPARE(saved.mid(PortTable::offsetOf(port) + 17, 5),
                 bytes.mid(PortTable::offsetOf(port) + 17, 5));
    }
}

void PortTableTest::foundMarkIsWrittenAtItsOffset()
{
    const QByteArray bytes = stateBytes(PortTable::End, 42);
    writeFile(path(u"game.zst"_s), bytes);
    PortTable table, asLoaded;
    QVERIFY(Process::LoadPorts(native(u"game.zst"_s), table, asLoaded).outcome.isDone());
    table.record(2).Found = PortRecord::FoundMark;
    QVERIFY(Process::SavePorts(native(u"game.zst"_s), table, asLoaded, SaveCheck::AgainstLoad)
                .outcome.isDone());
    QCOMPARE(readFile(path(u"game.zst"_s)).at(32666), '\x16');
    table.record(2).Found = 0;
    QVERIFY(Process::SavePorts(native(u"game.zst"_s), table, asLoaded, SaveCheck::AgainstLoad)
                .outcome.isDone());
    QCOMPARE(readFile(path(u"game.zst"_s)).at(32666), '\0');
}

void PortTableTest::routinesSayWhetherTheyReadTheFile_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("file");
    // Another program renamed port 1 after the load, and so did this program's table.
    QTest::addColumn<bool>("changedMeanwhile");
    QTest::addColumn<FileOutcome::Status>("status");
    QTest::addColumn<bool>("readFile");
    using Status = FileOutcome::Status;
    QTest::newRow("load") << false << u"game.zst"_s << false << Status::Done << true;
    QTest::newRow("load of no file")
        << false << u"missing.zst"_s << false << Status::Failed << false;
    QTest::newRow("save, read back") << true << u"game.zst"_s << false << Status::Done << true;
    QTest::newRow("save to no file")
        << true << u"missing.zst"_s << false << Status::Failed << false;
    QTest::newRow("save over a change on disk")
        << true << u"game.zst"_s << true << Status::ChangedOnDisk << false;
}

// The window shows port 1 after each routine that read the ports, and only then.
void PortTableTest::routinesSayWhetherTheyReadTheFile()
{
    QFETCH(bool, save);
    QFETCH(QString, file);
    QFETCH(bool, changedMeanwhile);
    QFETCH(FileOutcome::Status, status);
    QFETCH(bool, readFile);

    QByteArray bytes = stateBytes(PortTable::End, 43);
    writeFile(path(u"game.zst"_s), bytes);
    PortTable table, asLoaded;
    QVERIFY(Process::LoadPorts(native(u"game.zst"_s), table, asLoaded).readFile);
    if (changedMeanwhile) {
        bytes.replace(PortTable::offsetOf(1), 6, "Havana");
        writeFile(path(u"game.zst"_s), bytes);
        FieldKinds::setFixedText(table.record(1).Name, u"Lisboa"_s);
    }
    const Process::PortsOutcome done =
        save ? Process::SavePorts(native(file), table, asLoaded, SaveCheck::AgainstLoad)
             : Process::LoadPorts(native(file), table, asLoaded);
    QCOMPARE(done.outcome.status(), status);
    QCOMPARE(done.readFile, readFile);
}

QTEST_GUILESS_MAIN(PortTableTest)
#include "tst_porttable.moc"
