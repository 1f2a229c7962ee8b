/*
 * Drives the misc window through its boxes and its save command, then checks the box texts, the
 * bytes on disk and the messages gathered in m_ui.sink. Qt Test runs init and cleanup around each
 * test function and each data row, so every case starts with a window that has loaded nothing.
 * Test files are filled by randomBytes, and known bytes are put at a field's offset where a case
 * needs them. fieldOffsets gives the set of bytes that a save may touch.
 */
#include "miscfields.h"
#include "miscwindow.h"
#include "testsupport.h"

#include <QAction>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Reaches beyond the last field byte, 32639, so a file of this size holds every field and has
// other bytes after them that a save must keep.
constexpr qsizetype StateSize = 40000;

// The offsets of every byte that the thirteen fields cover.
QSet<qsizetype> fieldOffsets()
{
    QSet<qsizetype> offsets;
    for (const MiscField &field : MiscFields::all()) {
        for (qsizetype i = 0; i < field.width(); ++i)
            offsets.insert(field.offset + i);
    }
    return offsets;
}

} // namespace

class MiscWindowTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_ui.stop(); }

    void fieldsCoverExactlyTheirOffsets();
    void startsEmptyWithSaveEnabled();
    // Qt Test pairs a slot with the one of the same name plus _data and runs it once for each row.
    void loadedValuesAreShownClampedAndSavedAsShown_data();
    void loadedValuesAreShownClampedAndSavedAsShown();
    void saveChangesOnlyTheFieldsBytes();
    void typedValuesAreClampedAtOnce_data();
    void typedValuesAreClampedAtOnce();
    void portNameIsSavedWithSpacePadding();
    void textTypedBeforeTheFirstLoadTouchesNoFile();
    void fieldsBeyondAShortFileReadZeroAndSaveExtendsIt();
    void failedLoadLeavesEveryBoxAndTheSaveTarget();
    void failedSaveKeepsTheBoxes();

private:
    QString path(const QString &name) const { return m_ui.path(name); }
    QLineEdit *box(const QString &name) const { return m_ui.window->findChild<QLineEdit *>(name); }
    void load(const QString &name) { m_ui.load(name); }
    // Sends real key events, so the text passes through the box's own input handling. The old text
    // is deleted first, or the new keys would be added to it.
    void retype(const QString &name, const QString &text)
    {
        box(name)->selectAll();
        QTest::keyClick(box(name), Qt::Key_Delete);
        QTest::keyClicks(box(name), text);
    }

    WindowUnderTest<MiscWindow> m_ui;
};

void MiscWindowTest::init()
{
    m_ui.start();
}

// Pins the layout to 31 bytes: 1, 12, 4, 1 and 13 in five runs. A field that moves or changes
// width so that other bytes are covered fails here.
void MiscWindowTest::fieldsCoverExactlyTheirOffsets()
{
    QList<qsizetype> offsets = fieldOffsets().values();
    // QSet gives its values in no fixed order, so they are sorted before the comparison.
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

void MiscWindowTest::startsEmptyWithSaveEnabled()
{
    QCOMPARE(m_ui.window->windowTitle(), u"Corvanta Misc. Editor"_s);
    QCOMPARE(m_ui.window->centralWidget()->size(), QSize(319, 188));
    QVERIFY(m_ui.window->findChild<QAction *>(u"mnuFileSave"_s)->isEnabled());
    for (const MiscField &field : MiscFields::all()) {
        QLineEdit *edit = box(QString::fromLatin1(field.box));
        QVERIFY(edit);
        QVERIFY(edit->text().isEmpty());
        QVERIFY(edit->isEnabled());
        QCOMPARE(edit->height(), 17);
    }
}

void MiscWindowTest::loadedValuesAreShownClampedAndSavedAsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("inFile");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    QTest::newRow("gold of -1") << u"txtGold"_s << 12807 << QByteArray("\xff\xff\xff\xff") << u"0"_s
                                << QByteArray(4, '\0');
    // Numbers are stored low byte first: these four bytes are 0x3b9ac9ff, which is 999999999, the
    // largest gold value shown.
    QTest::newRow("gold in range") << u"txtGold"_s << 12807 << QByteArray("\xff\xc9\x9a\x3b")
                                   << u"999999999"_s << QByteArray("\xff\xc9\x9a\x3b");
    // The explicit length is needed because the literal begins with a NUL, which would otherwise
    // end the array at once. The value is 1000000000, one above the maximum.
    QTest::newRow("gold above range") << u"txtGold"_s << 12807 << QByteArray("\x00\xca\x9a\x3b", 4)
                                      << u"999999999"_s << QByteArray("\xff\xc9\x9a\x3b");
    QTest::newRow("fame of 250") << u"txtItaly"_s << 12733 << QByteArray("\xfa") << u"200"_s
                                 << QByteArray("\xc8");
    QTest::newRow("cargo of 10000")
        << u"txtCargo"_s << 12723 << QByteArray("\x10\x27") << u"9999"_s << QByteArray("\x0f\x27");
    // 0x8000 read as a signed 16-bit number is -32768, which is shown and saved as 0.
    QTest::newRow("chest negative")
        << u"txtChest"_s << 12727 << QByteArray("\x00\x80", 2) << u"0"_s << QByteArray(2, '\0');
    // A byte field is unsigned: 0xff is 255 here, not -1.
    QTest::newRow("wind at maximum")
        << u"txtWind"_s << 11308 << QByteArray("\xff") << u"255"_s << QByteArray("\xff");
    QTest::newRow("days") << u"txtDays"_s << 19825 << QByteArray("\x2a") << u"42"_s
                          << QByteArray("\x2a");
    QTest::newRow("port name with NUL padding")
        << u"txtPort"_s << 32627 << QByteArray("Lisboa\0\0\0\0\0\0\0", 13) << u"Lisboa"_s
        << QByteArray("Lisboa       ");
}

void MiscWindowTest::loadedValuesAreShownClampedAndSavedAsShown()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(QByteArray, inFile);
    QFETCH(QString, shown);
    QFETCH(QByteArray, saved);

    QByteArray bytes = randomBytes(StateSize, 31);
    // Replaces as many bytes as it puts in, so the file keeps its size and the other fields their
    // offsets.
    bytes.replace(offset, inFile.size(), inFile);
    writeFile(path(u"game.zst"_s), bytes);
    load(u"game.zst"_s);
    QVERIFY(m_ui.sink.texts.isEmpty());
    QCOMPARE(box(name)->text(), shown);

    // Nothing was typed, so a value out of range is corrected in the file by the load and save
    // alone: cargo 10000 becomes 9999.
    m_ui.window->saveCommand();
    QVERIFY(m_ui.sink.texts.isEmpty());
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(offset, saved.size()), saved);
    QCOMPARE(box(name)->text(), shown);
}

void MiscWindowTest::saveChangesOnlyTheFieldsBytes()
{
    const QByteArray bytes = randomBytes(StateSize, 32);
    writeFile(path(u"game.zst"_s), bytes);
    load(u"game.zst"_s);
    retype(u"txtSpain"_s, u"123"_s);
    m_ui.window->saveCommand();

    const QByteArray saved = readFile(path(u"game.zst"_s));
    QCOMPARE(saved.size(), bytes.size());
    // Fields that were not retyped may change too, since random values out of range are saved
    // clamped. The check is therefore that no byte outside the fields differs.
    const QSet<qsizetype> allowed = fieldOffsets();
    for (qsizetype offset : differingOffsets(saved, bytes))
        QVERIFY2(allowed.contains(offset), qPrintable(QString::number(offset)));
    // 0x7b is the 123 typed into txtSpain.
    QCOMPARE(saved.at(12730), '\x7b');
}

void MiscWindowTest::typedValuesAreClampedAtOnce_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("fame above range") << u"txtPortugal"_s << u"300"_s << u"200"_s;
    QTest::newRow("gold negative") << u"txtGold"_s << u"-1"_s << u"0"_s;
    QTest::newRow("wind above range") << u"txtWind"_s << u"256"_s << u"255"_s;
    QTest::newRow("flag above range") << u"txtFlag"_s << u"10000"_s << u"9999"_s;
    // Text that is not a number stays as typed; clamping applies to numbers.
    QTest::newRow("days with letters") << u"txtDays"_s << u"12x"_s << u"12x"_s;
}

void MiscWindowTest::typedValuesAreClampedAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The text is compared straight after the keys, with no save or change of focus between, so
    // the clamping has to happen during typing.
    QTest::keyClicks(box(name), typed);
    QCOMPARE(box(name)->text(), shown);
}

void MiscWindowTest::portNameIsSavedWithSpacePadding()
{
    writeFile(path(u"game.zst"_s), randomBytes(StateSize, 33));
    load(u"game.zst"_s);
    retype(u"txtPort"_s, u"Faro"_s);
    m_ui.window->saveCommand();
    // Four letters and nine spaces fill the 13 bytes. The box then shows the name without the
    // padding.
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(32627, 13), QByteArray("Faro         "));
    QCOMPARE(box(u"txtPort"_s)->text(), u"Faro"_s);

    // Fifteen characters are typed and the box keeps the first 13, the width of the name field.
    retype(u"txtPort"_s, u"Las Palmas de G"_s);
    QCOMPARE(box(u"txtPort"_s)->text(), u"Las Palmas de"_s);
}

void MiscWindowTest::textTypedBeforeTheFirstLoadTouchesNoFile()
{
    QByteArray bytes = randomBytes(StateSize, 34);
    // 0x04d2 is 1234, which differs from the 5000 typed below, so the last checks can tell the
    // loaded value from the typed one.
    bytes.replace(12807, 4, QByteArrayView("\xd2\x04\x00\x00", 4));
    bytes.replace(32627, 13, QByteArrayView("Faro\0\0\0\0\0\0\0\0\0", 13));
    writeFile(path(u"game.zst"_s), bytes);
    QTest::keyClicks(box(u"txtGold"_s), u"5000"_s);
    QTest::keyClicks(box(u"txtPort"_s), u"Nowhere"_s);
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)), bytes);
    QVERIFY(m_ui.sink.texts.isEmpty());

    load(u"game.zst"_s);
    QCOMPARE(box(u"txtGold"_s)->text(), u"1234"_s);
    QCOMPARE(box(u"txtPort"_s)->text(), u"Faro"_s);
}

void MiscWindowTest::fieldsBeyondAShortFileReadZeroAndSaveExtendsIt()
{
    // The file ends at 12800, after the wind byte at 11308 but before gold at 12807, so some
    // fields are read from it and others lie beyond its end.
    const QByteArray bytes = randomBytes(12800, 35);
    writeFile(path(u"short.zst"_s), bytes);
    load(u"short.zst"_s);
    QCOMPARE(box(u"txtGold"_s)->text(), u"0"_s);
    QCOMPARE(box(u"txtDays"_s)->text(), u"0"_s);
    QCOMPARE(box(u"txtPort"_s)->text(), QString());
    // The cast matters where char is signed: a byte of 0x80 or more would otherwise give a
    // negative number.
    QCOMPARE(box(u"txtWind"_s)->text(), QString::number(quint8(bytes.at(11308))));

    m_ui.window->saveCommand();
    const QByteArray saved = readFile(path(u"short.zst"_s));
    // The name is the last field, so the file grows to 32627 + 13 = 32640 bytes. Gold and days
    // were read as 0 and merge into the zero-filled gap, while the empty name is written as 13
    // spaces.
    QCOMPARE(saved.size(), 32640);
    QCOMPARE(saved.mid(12800, 32627 - 12800), QByteArray(32627 - 12800, '\0'));
    QCOMPARE(saved.sliced(32627), QByteArray(13, ' '));
}

void MiscWindowTest::failedLoadLeavesEveryBoxAndTheSaveTarget()
{
    writeFile(path(u"game.zst"_s), randomBytes(StateSize, 36));
    load(u"game.zst"_s);
    retype(u"txtWind"_s, u"9"_s);
    QStringList before;
    for (const MiscField &field : MiscFields::all())
        before.append(box(QString::fromLatin1(field.box))->text());

    // Three ways for a load to fail: no such file, a directory, and a path that treats a regular
    // file as a directory. Each adds one message, hence the 3 below.
    for (const QString &bad : {u"missing.zst"_s, u"."_s, u"game.zst/inner"_s}) {
        load(bad);
        QStringList after;
        for (const MiscField &field : MiscFields::all())
            after.append(box(QString::fromLatin1(field.box))->text());
        QCOMPARE(after, before);
        QCOMPARE(m_ui.window->currentFile(), path(u"game.zst"_s));
    }
    QCOMPARE(m_ui.sink.texts.size(), 3);
}

void MiscWindowTest::failedSaveKeepsTheBoxes()
{
    writeFile(path(u"game.zst"_s), randomBytes(StateSize, 37));
    load(u"game.zst"_s);
    retype(u"txtGold"_s, u"777"_s);
    // A directory now stands where the loaded file was, so the save cannot write there. The typed
    // 777 must outlive the failure, as the box is its only copy.
    QVERIFY(QFile::remove(path(u"game.zst"_s)));
    QVERIFY(QDir().mkdir(path(u"game.zst"_s)));
    m_ui.window->saveCommand();
    QCOMPARE(m_ui.sink.titles, QStringList{u"Save failed"_s});
    QCOMPARE(box(u"txtGold"_s)->text(), u"777"_s);
}

// The moc include after this is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_MAIN(MiscWindowTest)
#include "tst_miscwindow.moc"
