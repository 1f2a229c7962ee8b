/*
 * Drives the misc editor's window through state files: a test writes bytes, loads them, types into
 * boxes, saves, and compares the boxes' texts with the file's bytes. Offsets, widths and limits
 * are mostly spelled out as numbers, so that a slip in the field table fails a test instead of
 * being repeated by it; the table itself serves where every box must be visited. Messages land in
 * m_ui.sink, where a test can check that none came or which one did.
 */
#include "controltable.h"
#include "miscfieldoffsets.h"
#include "miscfields.h"
#include "miscwindow.h"
#include "testsupport.h"
#include "windowcontract.h"
#include "windowtest.h"

#include <QAccessible>
#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// Lies beyond the last field's end at 32640, so every field of a full state is in the file and a
// save keeps its length.
constexpr qsizetype StateSize = 40000;

} // namespace

// Qt Test runs each private slot as a test of its own, except init() and the slots ending in
// _data, which supply the rows for the slot of the same name without that ending.
class MiscWindowTest : public WindowTest<MiscWindow>
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void startsEmptyWithSaveEnabled();
    void loadedValuesAreShownClampedAndSavedAsShown_data();
    void loadedValuesAreShownClampedAndSavedAsShown();
    void saveChangesOnlyTheFieldsBytes();
    void eachBoxStoresItsFieldClampedAtItsOffset_data();
    void eachBoxStoresItsFieldClampedAtItsOffset();
    void saveShowsWhatTheFileHolds_data();
    void saveShowsWhatTheFileHolds();
    void layoutMatchesTheWindowTable_data();
    void layoutMatchesTheWindowTable();
    void typedValuesAreClampedAtOnce_data();
    void typedValuesAreClampedAtOnce();
    void portNameIsSavedWithSpacePadding();
    void textTypedBeforeTheFirstLoadTouchesNoFile();
    void fieldsBeyondAShortFileReadZeroAndSaveExtendsIt();
    void failedLoadLeavesEverythingAsItWas();
    void failedSaveKeepsTheBoxes();
    void everyControlIsNamedAndExplained_data();
    void everyControlIsNamedAndExplained();
    void filledBoxesShowTheStartOfTheirText();

private:
    QString path(const QString &name) const { return m_ui.path(name); }
    // Finds a box by its object name, which is also the name in the field table. An unknown name
    // gives null, which startsEmptyWithSaveEnabled() checks for before it reads a text.
    QLineEdit *box(const QString &name) const { return m_ui.window->findChild<QLineEdit *>(name); }
    void load(const QString &name) { m_ui.load(name); }
    // The qualifier is needed: this member hides the free function of the same name, so a plain
    // call would find only the member.
    void retype(const QString &name, const QString &text) { TestSupport::retype(box(name), text); }

    // What the player sees, to compare across a failed load.
    QStringList seen() const;
};

// Runs before each test function and again before each of its data rows, so every row begins with
// a started window.
void MiscWindowTest::init()
{
    m_ui.start();
}

void MiscWindowTest::startsEmptyWithSaveEnabled()
{
    QCOMPARE(m_ui.window->windowTitle(), u"Corvanta Misc. Editor"_s);
    // The window's 4785 by 2820 twips at 15 twips to the pixel: 4785 / 15 = 319 and 2820 / 15 =
    // 188.
    QCOMPARE(m_ui.window->centralWidget()->size(), QSize(319, 188));
    // Save is enabled even with no file loaded; textTypedBeforeTheFirstLoadTouchesNoFile() covers
    // what it does then.
    QVERIFY(m_ui.window->findChild<QAction *>(u"mnuFileSave"_s)->isEnabled());
    for (const MiscField &field : MiscFields::all()) {
        QLineEdit *edit = box(QString::fromLatin1(field.box));
        QVERIFY(edit);
        // Before a load a box is blank, not 0, so that a missing value can be told from a value of
        // zero.
        QVERIFY(edit->text().isEmpty());
        QVERIFY(edit->isEnabled());
        // 255 twips / 15 = 17 pixels.
        QCOMPARE(edit->height(), 17);
    }
}

// Each row gives the bytes put into the file, the text the box must show for them, and the bytes a
// save without any typing must leave there.
void MiscWindowTest::loadedValuesAreShownClampedAndSavedAsShown_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("inFile");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QByteArray>("saved");

    // Four ff bytes are -1 as a signed 32-bit number, which is raised to the lower bound 0.
    QTest::newRow("gold of -1") << u"txtGold"_s << 12807 << QByteArray("\xff\xff\xff\xff") << u"0"_s
                                << QByteArray(4, '\0');
    // ff c9 9a 3b is 0x3b9ac9ff, or 999999999, exactly the maximum, so it must pass unchanged.
    QTest::newRow("gold in range") << u"txtGold"_s << 12807 << QByteArray("\xff\xc9\x9a\x3b")
                                   << u"999999999"_s << QByteArray("\xff\xc9\x9a\x3b");
    // 0x3b9aca00 is 1000000000, one above the maximum. The explicit length is needed because the
    // bytes start with a NUL, where a plain C string would end.
    QTest::newRow("gold above range") << u"txtGold"_s << 12807 << QByteArray("\x00\xca\x9a\x3b", 4)
                                      << u"999999999"_s << QByteArray("\xff\xc9\x9a\x3b");
    QTest::newRow("fame of 250") << u"txtItaly"_s << 12733 << QByteArray("\xfa") << u"200"_s
                                 << QByteArray("\xc8");
    // 10 27 is 0x2710, or 10000, one above the maximum of 9999, which is 0x270f and so is saved as
    // 0f 27.
    QTest::newRow("cargo of 10000")
        << u"txtCargo"_s << 12723 << QByteArray("\x10\x27") << u"9999"_s << QByteArray("\x0f\x27");
    // 00 80 is 0x8000, the lowest signed 16-bit number, -32768; read as unsigned it would be 32768
    // and show 9999 instead of 0.
    QTest::newRow("chest negative")
        << u"txtChest"_s << 12727 << QByteArray("\x00\x80", 2) << u"0"_s << QByteArray(2, '\0');
    // The byte must be read as unsigned: as a signed one it would be -1 and show 0.
    QTest::newRow("wind at maximum")
        << u"txtWind"_s << 11308 << QByteArray("\xff") << u"255"_s << QByteArray("\xff");
    QTest::newRow("days") << u"txtDays"_s << 19825 << QByteArray("\x2a") << u"42"_s
                          << QByteArray("\x2a");
    // The NULs after the name are not shown, and the save writes spaces in their place.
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

    // The other fields hold random bytes that a save may clamp as well, so only the row's own
    // bytes are compared afterwards.
    QByteArray bytes = stateBytes(StateSize, 31);
    bytes.replace(offset, inFile.size(), inFile);
    writeFile(path(u"game.zst"_s), bytes);
    load(u"game.zst"_s);
    // A value clamped while it is shown raises no message.
    QVERIFY(m_ui.sink.texts.isEmpty());
    QCOMPARE(box(name)->text(), shown);

    // Nothing was typed, yet the save must write the value as it is shown, so a fame of 250
    // becomes 200 on disk.
    m_ui.window->saveCommand();
    QVERIFY(m_ui.sink.texts.isEmpty());
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(offset, saved.size()), saved);
    // The save reads the fields back into the boxes, so this also shows that the written bytes
    // read as the same text.
    QCOMPARE(box(name)->text(), shown);
}

// A save may clamp numbers or pad the name in any of the thirteen fields, so differences are
// allowed anywhere inside them and nowhere outside.
void MiscWindowTest::saveChangesOnlyTheFieldsBytes()
{
    const QByteArray bytes = stateBytes(StateSize, 32);
    writeFile(path(u"game.zst"_s), bytes);
    load(u"game.zst"_s);
    retype(u"txtSpain"_s, u"123"_s);
    m_ui.window->saveCommand();

    const QByteArray saved = readFile(path(u"game.zst"_s));
    QCOMPARE(saved.size(), bytes.size());
    const QSet<qsizetype> allowed = fieldOffsets();
    for (qsizetype offset : differingOffsets(saved, bytes))
        QVERIFY2(allowed.contains(offset), qPrintable(QString::number(offset)));
    // The loop above would also pass if nothing had been written; this proves that the edit
    // reached the file, 123 being 0x7b.
    QCOMPARE(saved.at(12730), '\x7b');
}

void MiscWindowTest::eachBoxStoresItsFieldClampedAtItsOffset_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("width");
    QTest::addColumn<qint64>("max");

    // Written from the field map as the game lays it out, not from the program's own table.
    QTest::newRow("wind") << u"txtWind"_s << 11308 << 1 << qint64(255);
    QTest::newRow("cargo") << u"txtCargo"_s << 12723 << 2 << qint64(9999);
    QTest::newRow("flag") << u"txtFlag"_s << 12725 << 2 << qint64(9999);
    QTest::newRow("chest") << u"txtChest"_s << 12727 << 2 << qint64(9999);
    QTest::newRow("Portugal") << u"txtPortugal"_s << 12729 << 1 << qint64(200);
    QTest::newRow("Spain") << u"txtSpain"_s << 12730 << 1 << qint64(200);
    QTest::newRow("Turkey") << u"txtTurkey"_s << 12731 << 1 << qint64(200);
    QTest::newRow("England") << u"txtEngland"_s << 12732 << 1 << qint64(200);
    QTest::newRow("Italy") << u"txtItaly"_s << 12733 << 1 << qint64(200);
    QTest::newRow("Holland") << u"txtHolland"_s << 12734 << 1 << qint64(200);
    QTest::newRow("gold") << u"txtGold"_s << 12807 << 4 << qint64(999999999);
    QTest::newRow("days") << u"txtDays"_s << 19825 << 1 << qint64(255);
    // For the name, the maximum counts characters and equals the width.
    QTest::newRow("port name") << u"txtPort"_s << 32627 << 13 << qint64(13);
}

// Every field holds a value that a save writes back unchanged, so the one typed above its
// maximum is the only change in the file.
void MiscWindowTest::eachBoxStoresItsFieldClampedAtItsOffset()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, width);
    QFETCH(qint64, max);

    QByteArray bytes = stateBytes(StateSize, 38);
    for (qsizetype at : fieldOffsets())
        bytes[at] = '\0';
    // Zeros suit the numbers but not the name, whose NULs a save would replace with spaces and so
    // add a second change.
    bytes.replace(32627, 13, "Faro         ");
    writeFile(path(u"game.zst"_s), bytes);
    load(u"game.zst"_s);

    QByteArray stored;
    if (name == u"txtPort"_s) {
        retype(name, u"Las Palmas de Gran Canaria"_s);
        // The name is cut rather than refused: "Las Palmas de" is 13 characters, counting its two
        // spaces.
        QCOMPARE(box(name)->text(), u"Las Palmas de"_s);
        stored = "Las Palmas de";
    } else {
        // One above the maximum is the smallest number that must be clamped: for the days, 256
        // becomes 255.
        retype(name, QString::number(max + 1));
        QCOMPARE(box(name)->text(), QString::number(max));
        // In little-endian order the low bytes come first, so the first `width` bytes of the
        // 64-bit value are the stored field: 9999 gives 0f 27 for a width of 2.
        const qint64 little = qToLittleEndian(max);
        stored = QByteArray(reinterpret_cast<const char *>(&little), width);
    }
    m_ui.window->saveCommand();
    QVERIFY(m_ui.sink.texts.isEmpty());
    QByteArray expected = bytes;
    expected.replace(offset, width, stored);
    // The whole file is compared, so a wrong offset, or a write that spills into a neighbouring
    // field, shows up as well as a wrong value.
    QCOMPARE(differingOffsets(readFile(path(u"game.zst"_s)), expected), QList<qsizetype>());
}

// These texts stay as typed until the save, whose read-back then shows the value that was stored
// for them.
void MiscWindowTest::saveShowsWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letters after digits") << u"txtDays"_s << u"12x"_s << u"12"_s;
    // Read as 1 times 10 to the power 3, not as the 1 before the letter.
    QTest::newRow("exponent") << u"txtGold"_s << u"1e3"_s << u"1000"_s;
    // Blanks are skipped wherever they stand, so the two digits join to 42 instead of ending at 4.
    QTest::newRow("blanks inside") << u"txtWind"_s << u" 4 2"_s << u"42"_s;
    // 98.5 lies midway between 98 and 99 and goes to the even one; rounding half up would give 99.
    QTest::newRow("half rounds to even") << u"txtCargo"_s << u"98.5"_s << u"98"_s;
    // &H marks base 16: 6 * 16 + 4 = 100.
    QTest::newRow("hexadecimal") << u"txtFlag"_s << u"&H64"_s << u"100"_s;
    // An empty box stores 0, as a field always has a value in the file.
    QTest::newRow("empty") << u"txtHolland"_s << QString() << u"0"_s;
    // Typed trailing spaces cannot be told from the padding once stored, so they are gone after
    // the read-back.
    QTest::newRow("name with trailing spaces") << u"txtPort"_s << u"Faro  "_s << u"Faro"_s;
}

void MiscWindowTest::saveShowsWhatTheFileHolds()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    writeFile(path(u"game.zst"_s), stateBytes(StateSize, 39));
    load(u"game.zst"_s);
    retype(name, typed);
    // Typing alone has not rewritten the text, so the change checked below comes from the save.
    QCOMPARE(box(name)->text(), typed);
    m_ui.window->saveCommand();
    QCOMPARE(box(name)->text(), shown);
}

void MiscWindowTest::layoutMatchesTheWindowTable_data()
{
    using ControlTable::Colours;
    using ControlTable::Place;
    // Labels are sized to their text, white on black, and only headings centred.
    const auto caption = [](const char *name, QRect twips, qreal points) {
        Place place;
        place.name = QString::fromLatin1(name);
        place.twips = twips;
        place.sizedToText = true;
        place.points = points;
        place.bold = true;
        place.colours = Colours::WhiteOnBlack;
        // The size tells the two kinds of label apart: headings are 12 points and centred, field
        // labels 8.25 points and not.
        place.centred = points > 10;
        return place;
    };
    const auto heading = [&caption](const char *name, int left, int width) {
        return caption(name, QRect(left, 120, width, 285), 12);
    };
    const auto label = [&caption](const char *name, int left, int top, int width) {
        return caption(name, QRect(left, top, width, 210), 8.25);
    };
    // Boxes stand exactly where the table puts them, framed, in the system's colours.
    const auto field = [](const char *name, int left, int top, int width) {
        Place place;
        place.name = QString::fromLatin1(name);
        place.twips = QRect(left, top, width, 255);
        place.points = 8.25;
        place.bold = false;
        place.colours = Colours::System;
        place.framed = true;
        // Only the name has a length limit of its own; the others are compared with an untouched
        // QLineEdit, which supplies Qt's default.
        place.maxLength = place.name == u"txtPort"_s ? 13 : QLineEdit().maxLength();
        return place;
    };
    // Positions and sizes are in twips. The labels' indices skip 5, 11 and 12 because the three
    // headings hold those, so Portugal's label is 4 and Spain's is 6.
    ControlTable::addPlaceRows({
        heading("Label1(11)", 120, 555),      label("Label1(0)", 120, 600, 450),
        field("txtWind", 840, 600, 495),      label("Label1(1)", 120, 1080, 540),
        field("txtCargo", 840, 1080, 495),    label("Label1(2)", 120, 1560, 570),
        field("txtFlag", 840, 1560, 495),     label("Label1(3)", 120, 2040, 690),
        field("txtChest", 840, 2040, 495),    heading("Label1(5)", 1560, 645),
        label("Label1(4)", 1560, 600, 735),   field("txtPortugal", 2400, 600, 615),
        label("Label1(6)", 1560, 960, 495),   field("txtSpain", 2400, 960, 615),
        label("Label1(7)", 1560, 1320, 630),  field("txtTurkey", 2400, 1320, 615),
        label("Label1(8)", 1560, 1680, 690),  field("txtEngland", 2400, 1680, 615),
        label("Label1(9)", 1560, 2040, 375),  field("txtItaly", 2400, 2040, 615),
        label("Label1(10)", 1560, 2400, 645), field("txtHolland", 2400, 2400, 615),
        heading("Label1(12)", 3240, 645),     label("Label1(13)", 3240, 600, 420),
        field("txtGold", 3720, 600, 975),     label("Label1(14)", 3240, 1080, 975),
        field("txtDays", 4320, 1080, 375),    label("Label1(15)", 3240, 1560, 705),
        field("txtPort", 3960, 1560, 735),
    });
}

void MiscWindowTest::layoutMatchesTheWindowTable()
{
    // The size matches the one that the window's constructor gives its frame, again in twips.
    ControlTable::verifyPlace(m_ui.window.get(), QSize(4785, 2820));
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
    // "12x" reads as 12, which is in range, so the text is left alone; saveShowsWhatTheFileHolds()
    // shows it turning into 12 at a save.
    QTest::newRow("days with letters") << u"txtDays"_s << u"12x"_s << u"12x"_s;
}

void MiscWindowTest::typedValuesAreClampedAtOnce()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    // The keys arrive one at a time and the box's rule runs after each change: "300" passes as 3
    // and 30 and becomes 200 only at the last key. No file is loaded, so the rule must work
    // without one.
    QTest::keyClicks(box(name), typed);
    QCOMPARE(box(name)->text(), shown);
}

void MiscWindowTest::portNameIsSavedWithSpacePadding()
{
    writeFile(path(u"game.zst"_s), stateBytes(StateSize, 33));
    load(u"game.zst"_s);
    retype(u"txtPort"_s, u"Faro"_s);
    m_ui.window->saveCommand();
    // Four letters and nine spaces fill the field's 13 bytes.
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(32627, 13), QByteArray("Faro         "));
    // The padding is in the file only; the box shows the name without it.
    QCOMPARE(box(u"txtPort"_s)->text(), u"Faro"_s);

    // 15 characters, two more than the field holds; the limit must still apply after a save has
    // refilled the box.
    retype(u"txtPort"_s, u"Las Palmas de G"_s);
    QCOMPARE(box(u"txtPort"_s)->text(), u"Las Palmas de"_s);
}

void MiscWindowTest::textTypedBeforeTheFirstLoadTouchesNoFile()
{
    QByteArray bytes = stateBytes(StateSize, 34);
    bytes.replace(12807, 4, QByteArrayView("\xd2\x04\x00\x00", 4));
    // The NUL padding makes an unwanted write visible: any save of this file would turn it into
    // spaces, even if the typed texts were dropped.
    bytes.replace(32627, 13, QByteArrayView("Faro\0\0\0\0\0\0\0\0\0", 13));
    writeFile(path(u"game.zst"_s), bytes);
    QTest::keyClicks(box(u"txtGold"_s), u"5000"_s);
    QTest::keyClicks(box(u"txtPort"_s), u"Nowhere"_s);
    // With no file loaded, the save neither writes nor raises a message.
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)), bytes);
    QVERIFY(m_ui.sink.texts.isEmpty());

    load(u"game.zst"_s);
    // The load replaces what was typed before it: d2 04 00 00 is 1234, and neither 5000 nor
    // Nowhere survives.
    QCOMPARE(box(u"txtGold"_s)->text(), u"1234"_s);
    QCOMPARE(box(u"txtPort"_s)->text(), u"Faro"_s);
}

void MiscWindowTest::fieldsBeyondAShortFileReadZeroAndSaveExtendsIt()
{
    // 12800 lies between the last fame at 12734 and the gold at 12807, so gold, days and port name
    // are wholly beyond the end while the wind is still inside.
    const QByteArray bytes = stateBytes(12800, 35);
    writeFile(path(u"short.zst"_s), bytes);
    load(u"short.zst"_s);
    QCOMPARE(box(u"txtGold"_s)->text(), u"0"_s);
    QCOMPARE(box(u"txtDays"_s)->text(), u"0"_s);
    // A name beyond the end shows as empty, not as 0.
    QCOMPARE(box(u"txtPort"_s)->text(), QString());
    QCOMPARE(box(u"txtWind"_s)->text(), QString::number(quint8(bytes.at(11308))));

    m_ui.window->saveCommand();
    const QByteArray saved = readFile(path(u"short.zst"_s));
    // The file grows just far enough for the last field: 32627 + 13 = 32640.
    QCOMPARE(saved.size(), 32640);
    // Everything from the old end to the name is zero: the gold and the days because they were
    // shown as 0, the bytes between the fields because the file was extended over them.
    QCOMPARE(saved.mid(12800, 32627 - 12800), QByteArray(32627 - 12800, '\0'));
    // The empty name is stored as 13 spaces, not as the NULs that fill the gap.
    QCOMPARE(saved.sliced(32627), QByteArray(13, ' '));
}

// Gives two entries per box, its text and "true" or "false" for whether it is enabled, so that a
// box disabled by a failed load counts as a difference too.
QStringList MiscWindowTest::seen() const
{
    QStringList texts;
    for (const MiscField &field : MiscFields::all()) {
        const QLineEdit *edit = box(QString::fromLatin1(field.box));
        texts << edit->text() << QVariant(edit->isEnabled()).toString();
    }
    return texts;
}

void MiscWindowTest::failedLoadLeavesEverythingAsItWas()
{
    // The failed loads run twice: first with nothing loaded, where the current file must stay
    // empty, then with a loaded file and an unsaved edit, where both must survive.
    VERIFY_CONTRACT(
        WindowContract::verifyFailedLoadsKeepTheWindow(m_ui, [this] { return seen(); }));
    QVERIFY(m_ui.window->currentFile().isEmpty());

    writeFile(path(u"game.zst"_s), stateBytes(StateSize, 36));
    load(u"game.zst"_s);
    // The unsaved 9 would be lost if a failed load refilled the boxes from the file or from
    // blanks.
    retype(u"txtWind"_s, u"9"_s);
    VERIFY_CONTRACT(
        WindowContract::verifyFailedLoadsKeepTheWindow(m_ui, [this] { return seen(); }));
    QCOMPARE(box(u"txtWind"_s)->text(), u"9"_s);
    QCOMPARE(m_ui.window->currentFile(), path(u"game.zst"_s));
}

void MiscWindowTest::failedSaveKeepsTheBoxes()
{
    writeFile(path(u"game.zst"_s), stateBytes(StateSize, 37));
    load(u"game.zst"_s);
    retype(u"txtGold"_s, u"777"_s);
    // A folder takes the file's place under the same name, so the save cannot read or replace it
    // as a file.
    QVERIFY(QFile::remove(path(u"game.zst"_s)));
    QVERIFY(QDir().mkdir(path(u"game.zst"_s)));
    m_ui.window->saveCommand();
    // Compared as a whole list, so a second message would fail the test as well.
    QCOMPARE(m_ui.sink.titles, QStringList{u"Save failed"_s});
    // The boxes are refilled only after a save that was read back, so the typed 777 stays and can
    // be saved again.
    QCOMPARE(box(u"txtGold"_s)->text(), u"777"_s);
}

void MiscWindowTest::everyControlIsNamedAndExplained_data()
{
    // Each box takes its label's caption as its name.
    const auto number = [](const char *row, const char *box, const char *label, QString name,
                           QString toolTip) {
        return std::pair{row, ControlTable::Named{QString::fromLatin1(box), name, toolTip,
                                                  QAccessible::EditableText,
                                                  QString::fromLatin1(label)}};
    };
    // The accessible name keeps the label's colon and the tooltip drops it. Only the colon is cut,
    // so "P Flag.:" becomes "P Flag." with its full stop.
    ControlTable::addNamedRows({
        number("wind", "txtWind", "Label1(0)", u"Wind:"_s,
               u"Wind, 0 to 255; a larger number becomes 255"_s),
        number("cargo", "txtCargo", "Label1(1)", u"Cargo:"_s,
               u"Cargo, 0 to 9999; a larger number becomes 9999"_s),
        number("flag", "txtFlag", "Label1(2)", u"P Flag.:"_s,
               u"P Flag., 0 to 9999; a larger number becomes 9999"_s),
        number("chest", "txtChest", "Label1(3)", u"T Chest:"_s,
               u"T Chest, 0 to 9999; a larger number becomes 9999"_s),
        number("portugal", "txtPortugal", "Label1(4)", u"Portugal:"_s,
               u"Portugal, 0 to 200; a larger number becomes 200"_s),
        number("spain", "txtSpain", "Label1(6)", u"Spain:"_s,
               u"Spain, 0 to 200; a larger number becomes 200"_s),
        number("turkey", "txtTurkey", "Label1(7)", u"Turkey:"_s,
               u"Turkey, 0 to 200; a larger number becomes 200"_s),
        number("england", "txtEngland", "Label1(8)", u"England:"_s,
               u"England, 0 to 200; a larger number becomes 200"_s),
        number("italy", "txtItaly", "Label1(9)", u"Italy:"_s,
               u"Italy, 0 to 200; a larger number becomes 200"_s),
        number("holland", "txtHolland", "Label1(10)", u"Holland:"_s,
               u"Holland, 0 to 200; a larger number becomes 200"_s),
        number("gold", "txtGold", "Label1(13)", u"Gold:"_s,
               u"Gold, 0 to 999999999; a larger number becomes 999999999"_s),
        number("days", "txtDays", "Label1(14)", u"Days at Sea:"_s,
               u"Days at Sea, 0 to 255; a larger number becomes 255"_s),
        number("port name", "txtPort", "Label1(15)", u"Port Nm:"_s,
               u"Port Nm, the name of the first port, at most 13 characters"_s),
    });
}

void MiscWindowTest::everyControlIsNamedAndExplained()
{
    ControlTable::verifyNamed(m_ui.window.get());
}

// A name as long as the box holds would otherwise show its last letters.
void MiscWindowTest::filledBoxesShowTheStartOfTheirText()
{
    QByteArray bytes = randomBytes(StateSize, 61);
    // 13 characters, the whole width of the field, so the stored name has no padding.
    bytes.replace(32627, 13, "Constantinopl");
    writeFile(path(u"long.zst"_s), bytes);
    load(u"long.zst"_s);
    QCOMPARE(box(u"txtPort"_s)->text(), u"Constantinopl"_s);
    for (const MiscField &field : MiscFields::all()) {
        const QString name = QString::fromLatin1(field.box);
        // An empty box has its caret at 0 in any case, so the check below means something only for
        // a box that holds text.
        QVERIFY2(!box(name)->text().isEmpty(), qPrintable(name));
        QCOMPARE(box(name)->cursorPosition(), 0);
    }
    m_ui.window->saveCommand();
    // The save fills the boxes anew from its read-back, which must bring the caret to the start
    // again.
    QCOMPARE(box(u"txtPort"_s)->cursorPosition(), 0);
}

// The tests use widgets, so they need the QApplication that this macro creates.
QTEST_MAIN(MiscWindowTest)
#include "tst_miscwindow.moc"
