/*
 * Drives the ports editor through its own controls and checks three things: what the boxes show,
 * what the table in memory holds and what a save puts on disk. The usual path is that init
 * supplies a marked game.zst, load shows port 1, the selector, the position box or a key chooses a
 * port, an edit changes its record, and saveCommand writes the file and goes back to port 1. A
 * test that goes on after a save must therefore choose its port again.
 */
#include "controltable.h"
#include "portstates.h"
#include "portwindow.h"
#include "testsupport.h"
#include "windowcontract.h"
#include "windowtest.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

class PortWindowTest : public WindowTest<PortWindow>
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this before each test function, and before each row of one that has a _data
    // slot.
    void init();

    void startsWithTheSelectorDisabled();
    void layoutMatchesTheWindowTable_data();
    void layoutMatchesTheWindowTable();
    void loadShowsPortOneAndEnablesTheSelector();
    void markingAPortWritesTheMark();
    void showingAPortNeverChangesItsMark();
    void togglingAnOddMarkSetsItToZero();
    void theAccessibilityToggleWritesTheMark();
    void controlPageKeysMoveAPortFromAnyControl_data();
    void controlPageKeysMoveAPortFromAnyControl();
    void everyControlIsNamedAndExplained_data();
    void everyControlIsNamedAndExplained();
    void theNameBoxIsNoControllerOfTheWindow();
    void controlsAreInertUntilTheFirstLoad();
    void filledBoxesShowTheStartOfTheirText();
    void showingANameAlwaysRunsItsRule_data();
    void showingANameAlwaysRunsItsRule();
    void longNameIsHeldAsItsFirstThirteen();
    void positionBoxSelectsAPort_data();
    void positionBoxSelectsAPort();
    void troughClicksMoveByTwentyAndStopAtTheEnds();
    void arrowClicksStepByOne();
    void draggingShowsEachPortPassedOver();
    void selectorKeysMoveTheWayTheyPoint_data();
    void selectorKeysMoveTheWayTheyPoint();
    void saveShowsPortOneReadBack();
    void saveWithoutEditsChangesOnlyNamePadding();
    void failedLoadLeavesEverythingAsItWas();

private:
    QString path(const QString &name) const { return m_ui.path(name); }
    // Controls are found by object name on each call. findChild returns null when no name matches
    // and the tests use the pointer as it comes, so a control renamed in the window must be
    // renamed here too.
    QLineEdit *nameBox() const { return m_ui.window->findChild<QLineEdit *>(u"txtPort"_s); }
    QLineEdit *positionBox() const { return m_ui.window->findChild<QLineEdit *>(u"txtPos"_s); }
    QCheckBox *foundBox() const { return m_ui.window->findChild<QCheckBox *>(u"chkPort"_s); }
    QScrollBar *selector() const { return m_ui.window->findChild<QScrollBar *>(u"hsPortNo"_s); }
    void load(const QString &name) { m_ui.load(name); }
    void clickTrough(QStyle::SubControl part);
    // What the player sees, to compare across a failed load.
    QStringList seen() const;
};

// Tests save over game.zst, so it is written anew each time; otherwise one test would load the
// marks another had set.
void PortWindowTest::init()
{
    m_ui.start();
    writeFile(path(u"game.zst"_s), markedPortState());
}

// Clicks the middle of one part of the selector, an arrow as well as a page area. The style option
// is filled by hand because QScrollBar::initStyleOption is protected, and anew for each click
// because the page areas change as the thumb moves.
void PortWindowTest::clickTrough(QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(selector());
    option.orientation = Qt::Horizontal;
    option.minimum = selector()->minimum();
    option.maximum = selector()->maximum();
    option.sliderPosition = selector()->sliderPosition();
    option.sliderValue = selector()->value();
    option.singleStep = selector()->singleStep();
    option.pageStep = selector()->pageStep();
    option.subControls = QStyle::SC_All;
    const QStyle *style = selector()->style();
    const QRect trough = style->subControlRect(QStyle::CC_ScrollBar, &option, part, selector());
    QPoint at = trough.center();
    // At port 130 no page area need be left beyond the thumb, and an empty rectangle has no centre
    // to click. The eighth click each way in troughClicksMoveByTwentyAndStopAtTheEnds is made in
    // that state.
    if (!trough.isValid() || trough.isEmpty()) {
        // With the thumb at that end, the click lands at the far end of the groove.
        const QRect groove = style->subControlRect(QStyle::CC_ScrollBar, &option,
                                                   QStyle::SC_ScrollBarGroove, selector());
        at = QPoint(part == QStyle::SC_ScrollBarAddPage ? groove.right() - 1 : groove.left() + 1,
                    groove.center().y());
    }
    QTest::mouseClick(selector(), Qt::LeftButton, {}, at);
}

void PortWindowTest::startsWithTheSelectorDisabled()
{
    QCOMPARE(m_ui.window->windowTitle(), u"Corvanta Ports Editor"_s);
    QCOMPARE(m_ui.window->centralWidget()->size(), QSize(275, 104));
    QCOMPARE(selector()->value(), 1);
    QCOMPARE(selector()->minimum(), 1);
    QCOMPARE(selector()->maximum(), 130);
    QCOMPARE(selector()->pageStep(), 20);
    QVERIFY(!selector()->isEnabled());
    QVERIFY(!positionBox()->isEnabled());
    QVERIFY(positionBox()->text().isEmpty());
    // Choosing a port has to wait for a load, while the name box, the check box and Save are open
    // from the start.
    QVERIFY(nameBox()->isEnabled());
    QVERIFY(nameBox()->text().isEmpty());
    QVERIFY(foundBox()->isEnabled());
    QVERIFY(!foundBox()->isChecked());
    QCOMPARE(foundBox()->text(), u"Port Found!"_s);
    QVERIFY(m_ui.window->findChild<QAction *>(u"mnuFileSave"_s)->isEnabled());
}

void PortWindowTest::layoutMatchesTheWindowTable_data()
{
    using ControlTable::Colours;
    // Bold Arial of 8.25 points where `bold`; the label is sized to its text.
    const auto at = [](const char *name, QRect twips, bool bold, Colours colours) {
        ControlTable::Place place;
        place.name = QString::fromLatin1(name);
        place.twips = twips;
        if (bold) {
            place.points = 8.25;
            place.bold = true;
        }
        place.colours = colours;
        // The prefix of the object name decides this, which here means txtPort and txtPos.
        if (place.name.startsWith(u"txt"_s))
            place.framed = false;
        return place;
    };
    ControlTable::Place label =
        at("Label1", QRect(120, 240, 900, 210), true, Colours::WhiteOnBlack);
    label.sizedToText = true;
    label.text = u"Port Name:"_s;
    ControlTable::addPlaceRows({
        label,
        at("txtPort", QRect(1200, 240, 2775, 255), true, Colours::System),
        at("chkPort", QRect(1200, 600, 1455, 255), true, Colours::WhiteOnBlack),
        at("hsPortNo", QRect(120, 1080, 3375, 255), false, Colours::System),
        at("txtPos", QRect(3600, 1080, 375, 255), true, Colours::System),
    });
}

void PortWindowTest::layoutMatchesTheWindowTable()
{
    // At 15 twips to the pixel, 4125 by 1560 is the 275 by 104 pixels that
    // startsWithTheSelectorDisabled expects.
    ControlTable::verifyPlace(m_ui.window.get(), QSize(4125, 1560));
}

void PortWindowTest::loadShowsPortOneAndEnablesTheSelector()
{
    load(u"game.zst"_s);
    QVERIFY(m_ui.sink.texts.isEmpty());
    QVERIFY(selector()->isEnabled());
    QVERIFY(positionBox()->isEnabled());
    // The selector already stood at 1, and setting a slider to the value it has emits no
    // valueChanged, so the load must fill the boxes by itself.
    QCOMPARE(nameBox()->text(), u"Port 1"_s);
    QVERIFY(foundBox()->isChecked());
    QCOMPARE(positionBox()->text(), u"1"_s);
    selector()->setValue(2);
    QCOMPARE(nameBox()->text(), u"Port 2"_s);
    QVERIFY(!foundBox()->isChecked());
    QCOMPARE(positionBox()->text(), u"2"_s);
}

void PortWindowTest::markingAPortWritesTheMark()
{
    load(u"game.zst"_s);
    selector()->setValue(2);
    QTest::mouseClick(foundBox(), Qt::LeftButton);
    QVERIFY(foundBox()->isChecked());
    m_ui.window->saveCommand();
    // 32666 is PortTable::offsetOf(2) + 17, the mark byte of port 2, and 0x16 is 22, the value of
    // PortRecord::FoundMark. As a plain number it does not move along if offsetOf changes.
    QCOMPARE(readFile(path(u"game.zst"_s)).at(32666), '\x16');

    // The save went back to port 1, which is ticked too. Without this line the space key would
    // clear that mark, and byte 32666 would keep its 0x16.
    selector()->setValue(2);
    foundBox()->setFocus();
    QTest::keyClick(foundBox(), Qt::Key_Space);
    QVERIFY(!foundBox()->isChecked());
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)).at(32666), '\0');
}

// Showing a port sets the check box from the record, and that must not be taken for an edit. Port
// 5 is the sensitive one: its mark is 5, neither 0 nor 22, so a box that wrote back on being shown
// would turn it into one of those.
void PortWindowTest::showingAPortNeverChangesItsMark()
{
    load(u"game.zst"_s);
    // Port 4 is found, so showing 5 right after it clears the box.
    for (int port : {4, 5, 6, 5, 130, 1, 5, 4, 5})
        selector()->setValue(port);
    // Up and then down, so that ports are shown after either neighbour.
    for (int port = 1; port <= PortTable::Count; ++port)
        selector()->setValue(port);
    for (int port = PortTable::Count; port >= 1; --port)
        selector()->setValue(port);
    QCOMPARE(m_ui.window->table().record(5).Found, quint8(5));
    m_ui.window->saveCommand();
    const QByteArray saved = readFile(path(u"game.zst"_s));
    QCOMPARE(saved.at(PortTable::offsetOf(5) + 17), '\x05');
    for (int port = 1; port <= PortTable::Count; ++port)
        QCOMPARE(saved.at(PortTable::offsetOf(port) + 17),
                 markedPortState().at(PortTable::offsetOf(port) + 17));
}

// A mark of 5 does not count as found, so the box starts clear. The first click ticks it and
// writes 22; the second writes 0, and the 5 from the file does not come back.
void PortWindowTest::togglingAnOddMarkSetsItToZero()
{
    load(u"game.zst"_s);
    selector()->setValue(5);
    QVERIFY(!foundBox()->isChecked());
    QTest::mouseClick(foundBox(), Qt::LeftButton);
    QCOMPARE(m_ui.window->table().record(5).Found, quint8(22));
    QTest::mouseClick(foundBox(), Qt::LeftButton);
    QCOMPARE(m_ui.window->table().record(5).Found, quint8(0));
}

// A screen reader's Toggle reaches the box without a click.
void PortWindowTest::theAccessibilityToggleWritesTheMark()
{
    load(u"game.zst"_s);
    selector()->setValue(2);
    QAccessibleInterface *box = QAccessible::queryAccessibleInterface(foundBox());
    QVERIFY(box);
    QAccessibleActionInterface *actions = box->actionInterface();
    QVERIFY(actions);
    QVERIFY(actions->actionNames().contains(QAccessibleActionInterface::toggleAction()));
    // This action goes through QAbstractButton::toggle, which emits toggled but not clicked. A
    // window that wrote the mark on clicked alone would show the tick and keep the old byte.
    actions->doAction(QAccessibleActionInterface::toggleAction());
    QVERIFY(foundBox()->isChecked());
    QCOMPARE(m_ui.window->table().record(2).Found, PortRecord::FoundMark);

    // Leaving port 2 and returning sets the box from the record again, so the tick checked next
    // comes from the table.
    selector()->setValue(3);
    selector()->setValue(2);
    QVERIFY(foundBox()->isChecked());
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)).at(PortTable::offsetOf(2) + 17), '\x16');
}

void PortWindowTest::controlPageKeysMoveAPortFromAnyControl_data()
{
    QTest::addColumn<QString>("focus");
    QTest::newRow("name box") << u"txtPort"_s;
    QTest::newRow("check box") << u"chkPort"_s;
    QTest::newRow("selector") << u"hsPortNo"_s;
    QTest::newRow("position box") << u"txtPos"_s;
}

void PortWindowTest::controlPageKeysMoveAPortFromAnyControl()
{
    QFETCH(QString, focus);
    // A widget has the keyboard focus only while its window is active, so the hasFocus check below
    // depends on this wait.
    m_ui.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ui.window.get()));
    nameBox()->setFocus();
    QTest::keyClick(nameBox(), Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(m_ui.window->selectedPort(), 1); // nothing to choose before a load
    QCOMPARE(nameBox()->text(), QString());

    load(u"game.zst"_s);
    auto *control = m_ui.window->findChild<QWidget *>(focus);
    control->setFocus();
    QVERIFY(control->hasFocus());
    // From port 1, two steps down give 3 and one up gives 2. The keys go to the focused control
    // itself, so one that kept them for its own use would leave the port where it was.
    QTest::keyClick(control, Qt::Key_PageDown, Qt::ControlModifier);
    QTest::keyClick(control, Qt::Key_PageDown, Qt::ControlModifier);
    QCOMPARE(m_ui.window->selectedPort(), 3);
    QCOMPARE(nameBox()->text(), u"Port 3"_s);
    QTest::keyClick(control, Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(m_ui.window->selectedPort(), 2);
    QCOMPARE(positionBox()->text(), u"2"_s);
}

namespace {

// Shared by the data rows and by theNameBoxIsNoControllerOfTheWindow, so the same names are
// expected before and after a load. The fifth value is the object name of the label that names the
// control; the name box alone has one.
QList<std::pair<const char *, ControlTable::Named>> portNamedControls()
{
    return {
        {"name box",
         {u"txtPort"_s, u"Port Name:"_s,
          u"Port Name, the name of the port shown; its first 13 characters are kept"_s,
          QAccessible::EditableText, u"Label1"_s}},
        {"check box",
         {u"chkPort"_s, u"Port Found!"_s, u"Port Found!, ticked once the port has been found"_s,
          QAccessible::CheckBox}},
        {"selector",
         {u"hsPortNo"_s, u"Port chooser"_s, u"Port chooser, 1 to 130"_s, QAccessible::ScrollBar}},
        {"position box",
         {u"txtPos"_s, u"Port number"_s, u"Port number, 1 to 130; a larger number becomes 130"_s,
          QAccessible::EditableText}},
    };
}

} // namespace

void PortWindowTest::everyControlIsNamedAndExplained_data()
{
    ControlTable::addNamedRows(portNamedControls());
}

void PortWindowTest::everyControlIsNamedAndExplained()
{
    ControlTable::verifyNamed(m_ui.window.get());
}

// Once loaded too, the name box takes its name from its label, the two say so to each other,
// and no control claims to control the window.
void PortWindowTest::theNameBoxIsNoControllerOfTheWindow()
{
    load(u"game.zst"_s);
    for (const auto &[row, named] : portNamedControls()) {
        ControlTable::verifyNamed(m_ui.window.get(), named);
        // A failed check inside verifyNamed returns from that function alone, so the loop has to
        // ask and stop. This test has no data rows, hence the warning that says which control it
        // was.
        if (QTest::currentTestFailed()) {
            qWarning("in the row \"%s\"", row);
            return;
        }
    }
}

void PortWindowTest::controlsAreInertUntilTheFirstLoad()
{
    for (QWidget *control :
         {static_cast<QWidget *>(selector()), static_cast<QWidget *>(positionBox())}) {
        const QAccessible::State state = QAccessible::queryAccessibleInterface(control)->state();
        QVERIFY2(state.disabled, qPrintable(control->objectName()));
        QVERIFY2(!state.focusable, qPrintable(control->objectName()));
    }
    QVERIFY(QAccessible::queryAccessibleInterface(positionBox())->state().readOnly);
    QVERIFY(!QAccessible::queryAccessibleInterface(positionBox())->state().editable);
    load(u"game.zst"_s);
    QAccessible::State state = QAccessible::queryAccessibleInterface(positionBox())->state();
    QVERIFY(!state.readOnly);
    QVERIFY(state.focusable);
    QVERIFY(!state.disabled);
    QVERIFY(QAccessible::queryAccessibleInterface(selector())->state().focusable);
    QCOMPARE(selector()->focusPolicy(), Qt::StrongFocus);
    positionBox()->setFocus();
    // The box holds 1 after the load and the key adds to it, giving 17; a 7 that replaced the text
    // would choose port 7.
    QTest::keyClicks(positionBox(), u"7"_s);
    QCOMPARE(m_ui.window->selectedPort(), 17);
}

void PortWindowTest::filledBoxesShowTheStartOfTheirText()
{
    QByteArray bytes = markedPortState();
    bytes.replace(PortTable::offsetOf(2), 13, "ConstantinoplW");
    writeFile(path(u"long.zst"_s), bytes);
    load(u"long.zst"_s);
    nameBox()->setFixedWidth(30); // far narrower than the name
    selector()->setValue(2);
    QCOMPARE(nameBox()->text(), u"Constantinopl"_s);
    // QLineEdit::setText leaves the cursor at the end, which in a narrow box scrolls the start out
    // of sight. A cursor at 0 shows that the window moved it back.
    QCOMPARE(nameBox()->cursorPosition(), 0);
}

// In each row the box already shows the text about to be set, and then QLineEdit emits no
// textChanged. The rule that cuts a name at its first NUL and pads it with spaces to 13 must run
// even so; left to that signal, the bytes after the NUL would stay in the record.
void PortWindowTest::showingANameAlwaysRunsItsRule_data()
{
    QTest::addColumn<QByteArray>("first");
    QTest::addColumn<QByteArray>("second");
    QTest::addColumn<int>("loads");
    QTest::addColumn<int>("shown");
    QTest::addColumn<QByteArray>("held");

    QTest::newRow("loaded again while the box shows it")
        << QByteArray("Faro\0JUNKJUNK", 13) << QByteArray("Port 2") << 2 << 1
        << QByteArray("Faro         ");
    QTest::newRow("beginning with NUL while the box is empty")
        << QByteArray("\0JUNKJUNKJUN", 13) << QByteArray("Port 2") << 1 << 1 << QByteArray(13, ' ');
    QTest::newRow("after a port of the same name")
        << QByteArray("Faro") << QByteArray("Faro\0XYZXYZXY", 13) << 1 << 2
        << QByteArray("Faro         ");
}

void PortWindowTest::showingANameAlwaysRunsItsRule()
{
    QFETCH(QByteArray, first);
    QFETCH(QByteArray, second);
    QFETCH(int, loads);
    QFETCH(int, shown);
    QFETCH(QByteArray, held);

    QByteArray bytes = markedPortState();
    // Short names are filled up to 13 bytes, because replacing 13 by fewer would shrink the file
    // and shift every record after them.
    bytes.replace(PortTable::offsetOf(1), 13, first.leftJustified(13, '\0'));
    bytes.replace(PortTable::offsetOf(2), 13, second.leftJustified(13, '\0'));
    writeFile(path(u"names.zst"_s), bytes);
    for (int i = 0; i < loads; ++i)
        load(u"names.zst"_s);
    selector()->setValue(shown);

    const auto &name = m_ui.window->table().record(shown).Name;
    QCOMPARE(QByteArray(name.data(), 13), held);
    m_ui.window->saveCommand();
    // The record pads with spaces and the file with NUL: Faro is held with nine spaces and saved
    // with nine NULs. For the name of spaces alone, trimmed leaves nothing and 13 NULs are
    // expected.
    QByteArray padded = held.trimmed();
    QCOMPARE(readFile(path(u"names.zst"_s)).mid(PortTable::offsetOf(shown), 13),
             padded.leftJustified(13, '\0'));
}

// The box may hold more than the record keeps. Of the 22 characters typed, the record and the file
// get the first 13, which fill the field, so there is no padding and the spaces inside the name
// stay spaces.
void PortWindowTest::longNameIsHeldAsItsFirstThirteen()
{
    load(u"game.zst"_s);
    selector()->setValue(3);
    nameBox()->selectAll();
    QTest::keyClicks(nameBox(), u"Santa Cruz de Tenerife"_s);
    QCOMPARE(nameBox()->text(), u"Santa Cruz de Tenerife"_s);
    QCOMPARE(FieldKinds::shownText(m_ui.window->table().record(3).Name), u"Santa Cruz de"_s);
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(PortTable::offsetOf(3), 13),
             QByteArray("Santa Cruz de"));
}

void PortWindowTest::positionBoxSelectsAPort_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("textAfter");
    QTest::addColumn<int>("port");
    QTest::newRow("within range") << u"57"_s << u"57"_s << 57;
    // Too large a number is replaced in the box as well; zero, a negative number, nothing and
    // letters choose port 1 but stay as typed.
    QTest::newRow("above range") << u"500"_s << u"130"_s << 130;
    QTest::newRow("last") << u"130"_s << u"130"_s << 130;
    QTest::newRow("zero") << u"0"_s << u"0"_s << 1;
    QTest::newRow("negative") << u"-5"_s << u"-5"_s << 1;
    QTest::newRow("empty") << QString() << QString() << 1;
    // 12.5 lies halfway, and the even neighbour wins; rounding halves up would choose 13.
    QTest::newRow("fraction rounds to even") << u"12.5"_s << u"12.5"_s << 12;
    QTest::newRow("letters") << u"x"_s << u"x"_s << 1;
}

void PortWindowTest::positionBoxSelectsAPort()
{
    QFETCH(QString, typed);
    QFETCH(QString, textAfter);
    QFETCH(int, port);
    load(u"game.zst"_s);
    // No row expects port 40, so a position box that did nothing could not pass.
    selector()->setValue(40);
    retype(positionBox(), typed);
    QCOMPARE(positionBox()->text(), textAfter);
    QCOMPARE(m_ui.window->selectedPort(), port);
    QCOMPARE(nameBox()->text(), u"Port "_s + QString::number(port));
}

void PortWindowTest::troughClicksMoveByTwentyAndStopAtTheEnds()
{
    load(u"game.zst"_s);
    QList<int> seen;
    for (int i = 0; i < 8; ++i) {
        clickTrough(QStyle::SC_ScrollBarAddPage);
        seen.append(m_ui.window->selectedPort());
    }
    // The seventh click asks for 121 + 20 = 141 and gets 130; the eighth changes nothing.
    QCOMPARE(seen, (QList<int>{21, 41, 61, 81, 101, 121, 130, 130}));
    QCOMPARE(positionBox()->text(), u"130"_s);
    seen.clear();
    for (int i = 0; i < 8; ++i) {
        clickTrough(QStyle::SC_ScrollBarSubPage);
        seen.append(m_ui.window->selectedPort());
    }
    // Counting back starts from 130 and not 121, so the stops differ from those on the way up, and
    // 10 - 20 ends at 1.
    QCOMPARE(seen, (QList<int>{110, 90, 70, 50, 30, 10, 1, 1}));
    QCOMPARE(nameBox()->text(), u"Port 1"_s);
}

void PortWindowTest::arrowClicksStepByOne()
{
    load(u"game.zst"_s);
    selector()->setValue(81);
    clickTrough(QStyle::SC_ScrollBarAddLine);
    QCOMPARE(m_ui.window->selectedPort(), 82);
    clickTrough(QStyle::SC_ScrollBarSubLine);
    clickTrough(QStyle::SC_ScrollBarSubLine);
    QCOMPARE(m_ui.window->selectedPort(), 80);
}

void PortWindowTest::draggingShowsEachPortPassedOver()
{
    load(u"game.zst"_s);
    QStringList shown;
    connect(nameBox(), &QLineEdit::textChanged, this,
            [&shown](const QString &text) { shown.append(text); });
    // With the slider held down, each new position must change the port at once. A scroll bar with
    // tracking off would change its value only on release and show Port 6 alone.
    selector()->setSliderDown(true);
    for (int position = 2; position <= 6; ++position)
        selector()->setSliderPosition(position);
    selector()->setSliderDown(false);
    QCOMPARE(shown, (QStringList{u"Port 2"_s, u"Port 3"_s, u"Port 4"_s, u"Port 5"_s, u"Port 6"_s}));
}

void PortWindowTest::selectorKeysMoveTheWayTheyPoint_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::newRow("right") << int(Qt::Key_Right) << 81 << 82;
    QTest::newRow("left") << int(Qt::Key_Left) << 81 << 80;
    // Up and Down work although the bar lies flat: Down adds 1 like Right, and Up takes 1 away
    // like Left.
    QTest::newRow("down") << int(Qt::Key_Down) << 81 << 82;
    QTest::newRow("up") << int(Qt::Key_Up) << 81 << 80;
    QTest::newRow("page down") << int(Qt::Key_PageDown) << 81 << 101;
    QTest::newRow("page up") << int(Qt::Key_PageUp) << 81 << 61;
    QTest::newRow("home") << int(Qt::Key_Home) << 81 << 1;
    QTest::newRow("end") << int(Qt::Key_End) << 81 << 130;
    QTest::newRow("right at the last port") << int(Qt::Key_Right) << 130 << 130;
    QTest::newRow("left at the first port") << int(Qt::Key_Left) << 1 << 1;
    QTest::newRow("page down near the end") << int(Qt::Key_PageDown) << 121 << 130;
    QTest::newRow("page up near the start") << int(Qt::Key_PageUp) << 10 << 1;
}

void PortWindowTest::selectorKeysMoveTheWayTheyPoint()
{
    QFETCH(int, key);
    QFETCH(int, from);
    QFETCH(int, to);
    load(u"game.zst"_s);
    selector()->setValue(from);
    selector()->setFocus();
    QTest::keyClick(selector(), Qt::Key(key));
    QCOMPARE(m_ui.window->selectedPort(), to);
    QCOMPARE(nameBox()->text(), u"Port "_s + QString::number(to));
    QCOMPARE(positionBox()->text(), QString::number(to));
}

void PortWindowTest::saveShowsPortOneReadBack()
{
    load(u"game.zst"_s);
    nameBox()->selectAll();
    // The two spaces typed at the end cannot be told from padding, so they are saved as NUL and
    // the name comes back ten characters long.
    QTest::keyClicks(nameBox(), u"Las Palmas  "_s);
    selector()->setValue(77);
    m_ui.window->saveCommand();
    QCOMPARE(m_ui.window->selectedPort(), 1);
    QCOMPARE(nameBox()->text(), u"Las Palmas"_s);
    QCOMPARE(positionBox()->text(), u"1"_s);
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(PortTable::offsetOf(1), 13),
             QByteArray("Las Palmas\0\0\0", 13));
}

void PortWindowTest::saveWithoutEditsChangesOnlyNamePadding()
{
    // 300 bytes follow the table and the whole file is compared at the end, so a save that changed
    // anything past the ports would show.
    QByteArray bytes = stateBytes(PortTable::End + 300, 52);
    // The NUL is the sixth byte, so the x, the y and the 0x90 behind it are lost once port 1 is
    // shown, and the space before it turns into padding.
    bytes.replace(PortTable::offsetOf(1), 13, QByteArrayView("Faro \0 x y \x90  ", 13));
    writeFile(path(u"random.zst"_s), bytes);
    load(u"random.zst"_s);
    m_ui.window->saveCommand();

    // Port 1 was shown, so its name is held as shown; the rest keep their bytes but padding.
    QByteArray expected = bytes;
    expected.replace(PortTable::offsetOf(1), 13, QByteArray("Faro\0\0\0\0\0\0\0\0\0", 13));
    for (int port = 2; port <= PortTable::Count; ++port)
        expected.replace(PortTable::offsetOf(port), 13,
                         SpacesToNul(QByteArrayView(bytes).sliced(PortTable::offsetOf(port), 13)));
    QCOMPARE(readFile(path(u"random.zst"_s)), expected);
}

// Puts the table and the state of the controls into one list, so that a single comparison covers
// both. The table goes in as hex, so a changed byte counts even where no box displays it.
QStringList PortWindowTest::seen() const
{
    return {QString::fromLatin1(m_ui.window->table().toBytes().toHex()),
            QString::number(m_ui.window->selectedPort()),
            nameBox()->text(),
            positionBox()->text(),
            QVariant(foundBox()->isChecked()).toString(),
            QVariant(selector()->isEnabled()).toString(),
            QVariant(positionBox()->isEnabled()).toString()};
}

// Runs the same contract twice, first with nothing loaded and then with port 9 chosen and a name
// not yet saved. Failed loads must neither enable the selector in the first state nor drop the
// edit in the second.
void PortWindowTest::failedLoadLeavesEverythingAsItWas()
{
    VERIFY_CONTRACT(
        WindowContract::verifyFailedLoadsKeepTheWindow(m_ui, [this] { return seen(); }));
    QVERIFY(!selector()->isEnabled());
    QVERIFY(!positionBox()->isEnabled());
    QVERIFY(m_ui.window->currentFile().isEmpty());

    load(u"game.zst"_s);
    selector()->setValue(9);
    nameBox()->selectAll();
    QTest::keyClicks(nameBox(), u"Edited"_s);
    VERIFY_CONTRACT(
        WindowContract::verifyFailedLoadsKeepTheWindow(m_ui, [this] { return seen(); }));
    QCOMPARE(m_ui.window->selectedPort(), 9);
    QCOMPARE(nameBox()->text(), u"Edited"_s);
    QCOMPARE(m_ui.window->currentFile(), path(u"game.zst"_s));
}

// The moc include below belongs to this: the class is declared in a .cpp file, so its meta-object
// code, through which Qt Test finds the slots, has to be compiled here.
QTEST_MAIN(PortWindowTest)
#include "tst_portwindow.moc"
