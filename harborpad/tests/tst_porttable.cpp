/*
 * Checks the port record's byte layout and what loading and saving do to a state file, without a
 * window. The record tests work on bytes in memory. The others write a state into a temporary
 * directory, load it into a PortDocument, perhaps edit it, save, and compare the file or the
 * document's own ports with what is expected.
 */
#include "bytefixtures.h"
#include "fieldkinds.h"
#include "portdocument.h"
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
    // Runs before each test function and each data row; replacing the pointer deletes the former
    // directory, so no row sees another's game.zst.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void recordFieldsSitAtTheirOffsets();
    void membersLieAsTheFileHoldsThem();
    void saveWithoutEditsChangesOnlyNamePaddingAndKeepsGaps();
    void foundMarkIsWrittenAtItsOffset();
    void routinesTakeTheFilesPortsOnlyWhenTheyReadThem_data();
    void routinesTakeTheFilesPortsOnlyWhenTheyReadThem();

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
    // The 22 bytes are the name (10 letters and spaces, a padding space, 2 NULs), gap 81 to 84,
    // mark 05 and gap 85 to 88. Distinct gap bytes would reveal a field read from the wrong place.
    const QByteArray bytes("Las Palmas \0\0\x81\x82\x83\x84\x05\x85\x86\x87\x88", 22);
    const PortRecord r = PortRecord::fromBytes(bytes);
    QCOMPARE(FieldKinds::shownText(r.Name), u"Las Palmas"_s);
    QCOMPARE(r.Found, quint8(5));
    // The padding space and the odd mark come back as they were: fromBytes() and toBytes()
    // normalise nothing.
    QCOMPARE(r.toBytes(), bytes);
}

void PortTableTest::saveWithoutEditsChangesOnlyNamePaddingAndKeepsGaps()
{
    QByteArray bytes = stateBytes(PortTable::End + 500, 41);
    // Ports 1, 4, 7 and so on get space padding; the other names keep their random bytes.
    for (int port = 1; port <= PortTable::Count; port += 3)
        bytes.replace(PortTable::offsetOf(port), 13, "Las Palmas   ");
    writeFile(path(u"game.zst"_s), bytes);

    PortDocument ports;
    QVERIFY(ports.LoadPorts(native(u"game.zst"_s)).isDone());
    QVERIFY(ports.SavePorts(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());
    const QByteArray saved = readFile(path(u"game.zst"_s));

    QByteArray expected = bytes;
    for (int port = 1; port <= PortTable::Count; ++port)
        expected.replace(PortTable::offsetOf(port), 13,
                         SpacesToNul(QByteArrayView(bytes).sliced(PortTable::offsetOf(port), 13)));
    // Compares the whole file, so the bytes before and after the table must be unchanged too.
    QCOMPARE(saved, expected);
    // The expectation above was itself built with SpacesToNul(), so this literal checks its
    // effect: three trailing spaces become NULs, while the space inside the name stays.
    QCOMPARE(saved.mid(PortTable::offsetOf(1), 13), QByteArray("Las Palmas\0\0\0", 13));
    for (int port = 1; port <= PortTable::Count; ++port) {
        QCOMPARE(saved.mid(PortTable::offsetOf(port) + 13, 4),
                 bytes.mid(PortTable::offsetOf(port) + 13, 4));
        // Five bytes cover the mark and the second gap. The marks are random here, so values other
        // than 0 and 22 must survive as well.
        QCOMPARE(saved.mid(PortTable::offsetOf(port) + 17, 5),
                 bytes.mid(PortTable::offsetOf(port) + 17, 5));
    }
}

void PortTableTest::foundMarkIsWrittenAtItsOffset()
{
    const QByteArray bytes = stateBytes(PortTable::End, 42);
    writeFile(path(u"game.zst"_s), bytes);
    PortDocument ports;
    QVERIFY(ports.LoadPorts(native(u"game.zst"_s)).isDone());
    ports.change(2, [](PortRecord &port) { port.Found = PortRecord::FoundMark; });
    QVERIFY(ports.SavePorts(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());
    // Port 2's mark: 32627 + 22 + 17 = 32666. The plain number does not depend on offsetOf().
    QCOMPARE(readFile(path(u"game.zst"_s)).at(32666), '\x16');
    ports.change(2, [](PortRecord &port) { port.Found = 0; });
    // A second save without a new load must pass the check too: the program's own earlier save is
    // no change on disk.
    QVERIFY(ports.SavePorts(native(u"game.zst"_s), SaveCheck::AgainstLoad).isDone());
    QCOMPARE(readFile(path(u"game.zst"_s)).at(32666), '\0');
}

void PortTableTest::routinesTakeTheFilesPortsOnlyWhenTheyReadThem_data()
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

// The window shows port 1 after each routine that read the ports: the document then holds
// the file's ports, and otherwise the ports that it held before.
void PortTableTest::routinesTakeTheFilesPortsOnlyWhenTheyReadThem()
{
    QFETCH(bool, save);
    QFETCH(QString, file);
    QFETCH(bool, changedMeanwhile);
    QFETCH(FileOutcome::Status, status);
    // Within this function the name hides the helper readFile().
    QFETCH(bool, readFile);

    QByteArray bytes = stateBytes(PortTable::End, 43);
    bytes.replace(PortTable::offsetOf(1), 13, QByteArrayView("Faro\0\0\0\0\0\0\0\0\0", 13));
    writeFile(path(u"game.zst"_s), bytes);
    PortDocument ports;
    QVERIFY(ports.LoadPorts(native(u"game.zst"_s)).isDone());
    // Gives the document a name that differs from the file's "Faro", so the port held at the end
    // tells whether the file was read.
    ports.change(1, [](PortRecord &port) { FieldKinds::setFixedText(port.Name, u"Lisboa"_s); });
    if (changedMeanwhile) {
        // Six letters cover "Faro" and two of its NULs; the seven NULs after them complete the
        // name.
        bytes.replace(PortTable::offsetOf(1), 6, "Havana");
        writeFile(path(u"game.zst"_s), bytes);
    }
    const FileOutcome done = save ? ports.SavePorts(native(file), SaveCheck::AgainstLoad)
                                  : ports.LoadPorts(native(file));
    QCOMPARE(done.status(), status);
    QCOMPARE(StateDocument::savedAsLoaded(done), readFile);
    const QString held = FieldKinds::shownText(ports.record(1).Name);
    // A load that read the file drops the edit and gives "Faro"; a save that read it back finds
    // the "Lisboa" it wrote. Where nothing was read, the edited "Lisboa" is still held.
    QCOMPARE(held, readFile ? (save ? u"Lisboa"_s : u"Faro"_s) : u"Lisboa"_s);
    // A failed or refused routine must leave the edit pending, so that it can still be saved.
    QCOMPARE(ports.holdsEdits(), !readFile);
}

// The document needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(PortTableTest)
#include "tst_porttable.moc"
