/*
 * Drives a real party editor window from outside and checks its layout, colours, accessibility
 * texts, keyboard and mouse handling, and the bytes it writes to a save file. Before a test runs,
 * init() starts the shared m_ui fixture and writes a plain party state as game.zst. A typical test
 * then loads that file, picks a member on the strip, types into boxes found by object name, saves,
 * and reads the bytes back at the member's record offset plus a field offset. Member numbers count
 * from 1, and currentMember() is 0 until a load has succeeded.
 */
#include "controltable.h"
#include "memberstrip.h"
#include "partystates.h"
#include "partywindow.h"
#include "testsupport.h"
#include "windowcontract.h"
#include "windowtest.h"

#include <QAccessible>
#include <QAction>
#include <QFontDatabase>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// The private slots are found by name at run time through Qt's meta-object, so a new test has to
// be declared among them. A slot ending in _data fills a table, and the slot of the same name
// without the ending then runs once per row.
class PartyWindowTest : public WindowTest<PartyWindow>
{
    Q_OBJECT

private Q_SLOTS:
    void init();

    void startsWithCaptionsAndNothingShown();
    void layoutMatchesTheWindowTable_data();
    void layoutMatchesTheWindowTable();
    void attributeControlsKeepTheirColoursAndFont_data();
    void attributeControlsKeepTheirColoursAndFont();
    void attributeTextGrowsWithTheScreenScale_data();
    void attributeTextGrowsWithTheScreenScale();
    void everyControlIsNamedAndExplained_data();
    void everyControlIsNamedAndExplained();
    void theStripsFocusMarkStandsOut_data();
    void theStripsFocusMarkStandsOut();
    void tabsTellTheirMembersNamesOnceLoaded();
    void controlsAreInertUntilTheFirstLoad();
    void tabClicksBeforeTheFirstLoadShowNothing();
    void loadShowsTheFirstMemberAndEnablesEditing();
    void boxTextsAndTheValuesTheyStore_data();
    void boxTextsAndTheValuesTheyStore();
    void everyBoxHoldsItsFieldUpToItsMaximum_data();
    void everyBoxHoldsItsFieldUpToItsMaximum();
    void boxesFillInTheirOrder();
    void aNameShownAfterTheSameNameIsStillPadded_data();
    void aNameShownAfterTheSameNameIsStillPadded();
    void outOfRangeValuesAreHeldClampedOnceShown();
    void memberSwitchKeepsEdits();
    void keyboardReachesEveryMember();
    void mouseSelectsATab();
    void nameBoxesRefuseAFourteenthCharacter();
    void twoWordNamesSurviveSaveAndLoad();
    void afterSaveBoxesKeepTextsAndASwitchShowsTheFile();
    void failedFirstLoadLeavesEditingDisabled();
    void failedLaterLoadLeavesEverythingAsItWas();

private:
    QString path(const QString &name) const { return m_ui.path(name); }
    // Looks the box up by object name and type; a name that matches no line edit gives null, and
    // the callers use the result without checking. The names must therefore match the window's
    // object names exactly.
    QLineEdit *box(const QString &name) const { return m_ui.window->findChild<QLineEdit *>(name); }
    MemberStrip *tabs() const { return m_ui.window->findChild<MemberStrip *>(u"tbsOptions"_s); }
    QWidget *panel() const { return m_ui.window->findChild<QWidget *>(u"picOptions"_s); }
    QAction *saveAction() const { return m_ui.window->findChild<QAction *>(u"mnuFileSave"_s); }
    void load(const QString &name) { m_ui.load(name); }
    // What the player sees, to compare across a failed load.
    QStringList seen() const;
};

void PartyWindowTest::init()
{
    m_ui.start();
    writeFile(path(u"game.zst"_s), plainPartyState());
}

void PartyWindowTest::startsWithCaptionsAndNothingShown()
{
    QCOMPARE(m_ui.window->windowTitle(), u"Corvanta Party Editor v1.0"_s);
    QCOMPARE(m_ui.window->centralWidget()->size(), QSize(330, 505));
    QCOMPARE(tabs()->count(), 120);
    QCOMPARE(tabs()->caption(1), u"1"_s);
    QCOMPARE(tabs()->caption(120), u"120"_s);
    // The strip's selection and the member on show are separate: tab 1 is selected from the start,
    // while currentMember() stays 0 because no party is loaded.
    QCOMPARE(tabs()->current(), 1);
    // pageTop() is measured inside the strip, so adding the strip's y() brings it into the
    // coordinates the panel uses. The panel must start at or below that line, or it would cover
    // the tab rows.
    QVERIFY(tabs()->pageTop() + tabs()->y() <= panel()->y());
    QVERIFY(!panel()->isEnabled());
    QVERIFY(!saveAction()->isEnabled());
    QCOMPARE(m_ui.window->currentMember(), 0);
    QVERIFY(box(u"txtFName"_s)->text().isEmpty());
    QVERIFY(box(u"txtSkills"_s)->text().isEmpty());
}

void PartyWindowTest::layoutMatchesTheWindowTable_data()
{
    // A label's width of 0: sized to its text.
    const auto at = [](const char *name, const char *container, QRect twips) {
        // A zero width doubles as the marker for a label sized to its text, so such rows give only
        // a position and leave both width and height at 0.
        ControlTable::Place place;
        place.name = QString::fromLatin1(name);
        place.container = QString::fromLatin1(container);
        place.twips = twips;
        place.sizedToText = twips.width() == 0;
        return place;
    };
    // Positions are relative to the named container, not to the window, and an empty container
    // name stands for the top level. At 96 dpi a pixel is 15 twips, so the strip's 120, 120, 4695,
    // 7335 means 8, 8, 313, 489 in pixels.
    ControlTable::addPlaceRows({
        at("tbsOptions", "", QRect(120, 120, 4695, 7335)),
        at("picOptions", "", QRect(240, 3480, 4455, 3855)),
        at("Label1(0)", "picOptions", QRect(0, 0, 0, 0)),
        at("txtFName", "picOptions", QRect(960, 0, 3375, 255)),
        at("Label1(1)", "picOptions", QRect(0, 360, 0, 0)),
        at("txtLName", "picOptions", QRect(960, 360, 3375, 255)),
        at("Picture1", "picOptions", QRect(0, 1080, 4455, 1575)),
        at("Label1(2)", "picOptions", QRect(0, 3120, 0, 0)),
        at("txtShipL", "picOptions", QRect(480, 3120, 615, 255)),
        at("txtShipR", "picOptions", QRect(1320, 3120, 615, 255)),
        at("Label1(3)", "picOptions", QRect(2400, 3120, 0, 0)),
        at("txtSwordL", "picOptions", QRect(3000, 3120, 615, 255)),
        at("txtSwordR", "picOptions", QRect(3840, 3120, 615, 255)),
        at("Label1(4)", "picOptions", QRect(0, 3600, 0, 0)),
        at("txtSkills", "picOptions", QRect(480, 3600, 615, 255)),
        at("Image1(1)", "Picture1", QRect(120, 120, 360, 240)),
        at("txtFlag", "Picture1", QRect(600, 120, 615, 255)),
        at("Image1(0)", "Picture1", QRect(120, 600, 360, 240)),
        at("txtAnchor", "Picture1", QRect(600, 600, 615, 255)),
        at("Image1(2)", "Picture1", QRect(120, 1080, 360, 240)),
        at("txtBookNPen", "Picture1", QRect(600, 1080, 615, 255)),
        at("Image1(3)", "Picture1", QRect(1560, 120, 360, 240)),
        at("txtSymbol", "Picture1", QRect(2040, 120, 615, 255)),
        at("Image1(4)", "Picture1", QRect(1560, 600, 360, 240)),
        at("txtHand", "Picture1", QRect(2040, 600, 615, 255)),
        at("Image1(6)", "Picture1", QRect(3120, 120, 360, 225)),
        at("txtSword", "Picture1", QRect(3720, 120, 615, 255)),
        at("Image1(5)", "Picture1", QRect(3120, 600, 345, 240)),
        at("txtHeart", "Picture1", QRect(3720, 600, 615, 255)),
        at("Label2", "Picture1", QRect(2160, 1200, 0, 0)),
    });
}

void PartyWindowTest::layoutMatchesTheWindowTable()
{
    ControlTable::verifyPlace(m_ui.window.get());
}

void PartyWindowTest::attributeControlsKeepTheirColoursAndFont_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QColor>("background"); // invalid: the control shows what lies beneath
    QTest::addColumn<QColor>("text");

    // An invalid QColor switches a check off. Picture1 has no text colour, so its font is not
    // examined either, and Label2 has no background of its own, so its pixels are not sampled.
    const QColor box(0xEC, 0xE2, 0x9B);
    const QColor grey(0x80, 0x80, 0x80);
    QTest::newRow("Picture1") << u"Picture1"_s << QColor(0xF1, 0xEA, 0xB4) << QColor();
    for (const char *name :
         {"txtFlag", "txtAnchor", "txtBookNPen", "txtSymbol", "txtHand", "txtSword", "txtHeart"})
        QTest::newRow(name) << QString::fromLatin1(name) << box << grey;
    QTest::newRow("Label2") << u"Label2"_s << QColor() << grey;
}

// Colours are checked as painted, in the disabled panel before a load and enabled after.
void PartyWindowTest::attributeControlsKeepTheirColoursAndFont()
{
    QFETCH(QString, name);
    QFETCH(QColor, background);
    QFETCH(QColor, text);

    QWidget *control = m_ui.window->findChild<QWidget *>(name);
    QVERIFY(control);
    // The same control is checked twice, first disabled and then enabled. Qt would normally dim a
    // disabled widget, so a colour set only for the enabled state would fail in the first pass.
    for (bool loaded : {false, true}) {
        if (loaded)
            load(u"game.zst"_s);
        if (background.isValid()) {
            const QImage painted = control->grab().toImage();
            // The two samples lie one pixel in from opposite corners, away from centred text. A
            // frame or shading more than a pixel wide would show up here.
            QCOMPARE(painted.pixelColor(1, 1), background);
            QCOMPARE(painted.pixelColor(painted.width() - 2, painted.height() - 2), background);
        }
        if (text.isValid()) {
            // A widget's palette() answers for its current state, so in the first pass this reads
            // the disabled colour and in the second the enabled one. Both have to be the same
            // grey.
            QCOMPARE(control->palette().color(control->foregroundRole()), text);
            if (auto *edit = qobject_cast<QLineEdit *>(control)) {
                QVERIFY(!edit->hasFrame());
                // alignment() carries vertical flags as well, so the mask keeps only the
                // horizontal part for the comparison.
                QCOMPARE(edit->alignment() & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
            }
            QVERIFY(control->font().bold());
            // QFontInfo describes the face that was actually matched, whereas QFont only repeats
            // what was asked for. A missing fixed-pitch family replaced by a proportional one is
            // caught only this way.
            QVERIFY(QFontInfo(control->font()).fixedPitch());
            QCOMPARE(control->font().pointSizeF(), 9.0);
        }
    }
}

void PartyWindowTest::attributeTextGrowsWithTheScreenScale_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("1.5") << 1.5;
    QTest::newRow("2") << 2.0;
}

// A bitmap face keeps its pixel size on a scaled screen, so its letters came out small and
// spread apart. The face must be an outline one, and its letters as painted grow in step.
void PartyWindowTest::attributeTextGrowsWithTheScreenScale()
{
    QFETCH(qreal, scale);

    QWidget *address = m_ui.window->findChild<QWidget *>(u"Label2"_s);
    const QFontInfo face(address->font());
    QVERIFY2(QFontDatabase::isSmoothlyScalable(face.family(), face.styleName()),
             qPrintable(face.family()));

    // The rows and columns that hold ink, as painted at a device pixel ratio.
    const auto inked = [address](qreal ratio) {
        // The image is sized in device pixels, the label's logical size times the ratio. Setting
        // the same ratio on the image makes render() paint the label enlarged to fill it.
        QImage image((QSizeF(address->size()) * ratio).toSize(), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        address->render(&image);
        // Starts as a null rectangle and grows by union with each dark pixel, so it ends as the
        // bounding box of the letters. Grey text of 0x80 has a qGray of 128 and counts as ink; the
        // white fill at 255 and faint smoothed edges of 200 or more do not.
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (qGray(image.pixel(x, y)) < 200)
                    ink |= QRect(x, y, 1, 1);
        return ink;
    };
    const QRect plain = inked(1);
    const QRect scaled = inked(scale);
    // Without this, a label that painted nothing would pass: both rectangles would be empty and
    // their sizes would differ by 0.
    QVERIFY(!plain.isEmpty());
    // The slack covers rounding and smoothed edges. For letters 10 pixels high at scale 2, a
    // height of 17 to 23 passes; a bitmap face that stayed at 10 would be off by 10 and fail. The
    // width gets more slack, 6 pixels at scale 2, since it spans a whole line of letters.
    QVERIFY2(qAbs(scaled.height() - plain.height() * scale) <= scale + 1,
             qPrintable(u"%1 -> %2"_s.arg(plain.height()).arg(scaled.height())));
    QVERIFY2(qAbs(scaled.width() - plain.width() * scale) <= 2 * scale + 2,
             qPrintable(u"%1 -> %2"_s.arg(plain.width()).arg(scaled.width())));
}

void PartyWindowTest::everyControlIsNamedAndExplained_data()
{
    using ControlTable::Named;
    // A picture's title serves as both of its texts, so its name and its explanation are the same
    // word.
    const auto picture = [](const char *row, const char *control, const QString &title) {
        return std::pair{row,
                         Named{QString::fromLatin1(control), title, title, QAccessible::Graphic}};
    };
    // Builds the explanation from the name and the limit: "Flag" with 100 gives "Flag, 0 to 100; a
    // larger number becomes 100". QString::arg replaces each occurrence of a marker, so one
    // arg(max) fills both places. The optional label is the object name of the caption that
    // belongs to the box; the boxes beside pictures leave it empty.
    const auto number = [](const char *row, const char *control, const QString &name, int max,
                           const QString &label = {}) {
        return std::pair{row, Named{QString::fromLatin1(control), name,
                                    u"%1, 0 to %2; a larger number becomes %2"_s.arg(name).arg(max),
                                    QAccessible::EditableText, label}};
    };
    // A caption shared by two boxes is tied to the left one only: Label1(2) goes with txtShipL and
    // Label1(3) with txtSwordL. The right-hand boxes have no label and depend on their own names.
    // These maxima must agree with those in everyBoxHoldsItsFieldUpToItsMaximum_data().
    ControlTable::addNamedRows({
        picture("flag picture", "Image1(1)", u"Flag"_s),
        picture("anchor picture", "Image1(0)", u"Anchor"_s),
        picture("book picture", "Image1(2)", u"Book and quill"_s),
        picture("symbol picture", "Image1(3)", u"Symbol"_s),
        picture("hand picture", "Image1(4)", u"Hand"_s),
        picture("sword picture", "Image1(6)", u"Sword"_s),
        picture("heart picture", "Image1(5)", u"Heart"_s),
        number("flag", "txtFlag", u"Flag"_s, 100),
        number("anchor", "txtAnchor", u"Anchor"_s, 100),
        number("book", "txtBookNPen", u"Book and quill"_s, 100),
        number("symbol", "txtSymbol", u"Symbol"_s, 100),
        number("hand", "txtHand", u"Hand"_s, 100),
        number("sword", "txtSword", u"Sword"_s, 100),
        number("heart", "txtHeart", u"Heart"_s, 100),
        number("ship left", "txtShipL", u"Ship, left"_s, 100, u"Label1(2)"_s),
        number("ship right", "txtShipR", u"Ship, right"_s, 9999),
        number("sword left", "txtSwordL", u"Sword, left"_s, 100, u"Label1(3)"_s),
        number("sword right", "txtSwordR", u"Sword, right"_s, 9999),
        number("skills", "txtSkills", u"Skills"_s, 255, u"Label1(4)"_s),
        {"first name",
         {u"txtFName"_s, u"First Name:"_s,
          u"First Name, the member's first name, at most 13 characters"_s,
          QAccessible::EditableText, u"Label1(0)"_s}},
        {"last name",
         {u"txtLName"_s, u"Last Name:"_s,
          u"Last Name, the member's last name, at most 13 characters"_s, QAccessible::EditableText,
          u"Label1(1)"_s}},
        {"member strip",
         {u"tbsOptions"_s, u"Party members"_s, QString(), QAccessible::PageTabList}},
        {"first line", {u"Line1(0)"_s, QString(), QString(), QAccessible::Separator}},
        {"second line", {u"Line1(1)"_s, QString(), QString(), QAccessible::Separator}},
    });
}

void PartyWindowTest::everyControlIsNamedAndExplained()
{
    ControlTable::verifyNamed(m_ui.window.get());
}

void PartyWindowTest::theStripsFocusMarkStandsOut_data()
{
    QTest::addColumn<int>("tab");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("first tab at start") << 1 << false;
    QTest::newRow("a middle tab, loaded") << 66 << true;
    QTest::newRow("the last tab, loaded") << 120 << true;
}

// The strip has the focus from the start and its arrow keys work at once, so its mark shows
// before any Tab; it differs from the unfocused tab by 3:1 over at least a two-pixel ring.
void PartyWindowTest::theStripsFocusMarkStandsOut()
{
    QFETCH(int, tab);
    QFETCH(bool, loaded);
    if (loaded)
        load(u"game.zst"_s);
    // Keyboard focus is only given to a widget in the active window, so activation has to be
    // requested and waited for before hasFocus() can be true.
    m_ui.window->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_ui.window.get()));
    QTRY_VERIFY(tabs()->hasFocus());
    tabs()->setCurrent(tab);

    // Both pictures are taken of the same tab while it is selected, one with focus and one
    // without. The look of the selection cancels out, and the pixels that differ are the focus
    // mark alone.
    const QRect selected = tabs()->tabRect(tab);
    const QImage marked = tabs()->grab(selected).toImage();
    tabs()->clearFocus();
    const QImage plain = tabs()->grab(selected).toImage();
    QVERIFY2(contrastingPixels(marked, plain) >= twoPixelPerimeterArea(selected.size()),
             qPrintable(QString::number(contrastingPixels(marked, plain))));
}

void PartyWindowTest::tabsTellTheirMembersNamesOnceLoaded()
{
    // Accessible children count from 0 and tabs from 1, so child(6) is the tab of member 7.
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(tabs());
    QCOMPARE(tabs()->description(7), QString());
    QCOMPARE(strip->child(6)->text(QAccessible::Description), QString());

    QByteArray bytes = plainPartyState();
    // The 26 bytes are the first and last name together, 13 each, at the start of the record. With
    // both empty, member 9 must get an empty description, not a lone space between two missing
    // names.
    bytes.replace(PartyTable::offsetOf(9), 26, QByteArray(26, '\0')); // a member without names
    writeFile(path(u"game.zst"_s), bytes);
    load(u"game.zst"_s);
    QCOMPARE(tabs()->description(7), u"Ana Member7"_s);
    QCOMPARE(strip->child(6)->text(QAccessible::Description), u"Ana Member7"_s);
    QCOMPARE(strip->child(6)->text(QAccessible::Name), u"7"_s);
    QCOMPARE(tabs()->description(9), QString());
    QCOMPARE(tabs()->description(120), u"Ana Member120"_s);

    // The description follows the boxes as they change, without a save. Clearing the last name
    // must leave "Bea" with no trailing space, and the neighbouring tab's description and this
    // tab's number caption must not move.
    tabs()->setCurrent(7);
    box(u"txtFName"_s)->setText(u"Bea"_s);
    QCOMPARE(tabs()->description(7), u"Bea Member7"_s);
    box(u"txtLName"_s)->clear();
    QCOMPARE(tabs()->description(7), u"Bea"_s);
    QCOMPARE(tabs()->description(6), u"Ana Member6"_s);
    QCOMPARE(tabs()->caption(7), u"7"_s);
}

// Before the first load a box tells tools it is read-only, and neither editable nor
// focusable; after it, the box is all of Qt's line edit again, text interfaces too.
void PartyWindowTest::controlsAreInertUntilTheFirstLoad()
{
    // The 14 boxes are the two names, the seven beside pictures, and the five below for ship,
    // sword and skills. The count guards the loops, which would pass without checking anything if
    // the search came back empty.
    const QList<QLineEdit *> boxes = panel()->findChildren<QLineEdit *>();
    QCOMPARE(boxes.size(), 14);
    for (QLineEdit *edit : boxes) {
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        const QAccessible::State state = accessible->state();
        QVERIFY2(state.disabled, qPrintable(edit->objectName()));
        QVERIFY2(state.readOnly, qPrintable(edit->objectName()));
        QVERIFY2(!state.editable, qPrintable(edit->objectName()));
        QVERIFY2(!state.focusable, qPrintable(edit->objectName()));
        QVERIFY2(!accessible->editableTextInterface(), qPrintable(edit->objectName()));
        // The role stays that of a text box while disabled; only the states and the editing
        // interface change with the load.
        QCOMPARE(accessible->role(), QAccessible::EditableText);
    }
    load(u"game.zst"_s);
    for (QLineEdit *edit : boxes) {
        // The interface is queried again after the load, so the second round looks at what
        // assistive tools would get at that point.
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(edit);
        const QAccessible::State state = accessible->state();
        QVERIFY2(!state.disabled, qPrintable(edit->objectName()));
        QVERIFY2(!state.readOnly, qPrintable(edit->objectName()));
        QVERIFY2(state.editable, qPrintable(edit->objectName()));
        QVERIFY2(state.focusable, qPrintable(edit->objectName()));
        QVERIFY2(accessible->editableTextInterface(), qPrintable(edit->objectName()));
        QCOMPARE(edit->focusPolicy(), Qt::StrongFocus);
    }
}

void PartyWindowTest::tabClicksBeforeTheFirstLoadShowNothing()
{
    // The strip itself still takes clicks while the panel is disabled. The selection moves to 7,
    // but no member is shown, so currentMember() stays 0 and the boxes stay empty.
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(7).center());
    QCOMPARE(tabs()->current(), 7);
    QCOMPARE(m_ui.window->currentMember(), 0);
    QVERIFY(box(u"txtFName"_s)->text().isEmpty());
    QVERIFY(box(u"txtFlag"_s)->text().isEmpty());
    // Saving with nothing loaded must not touch the disk: an empty table written here would wipe
    // the file prepared by init().
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)), plainPartyState());
}

void PartyWindowTest::loadShowsTheFirstMemberAndEnablesEditing()
{
    load(u"game.zst"_s);
    // An empty sink means that the load reported no message; the values below are those that
    // plainPartyState() holds for member 1.
    QVERIFY(m_ui.sink.texts.isEmpty());
    QVERIFY(panel()->isEnabled());
    QVERIFY(saveAction()->isEnabled());
    QCOMPARE(m_ui.window->currentMember(), 1);
    QCOMPARE(box(u"txtFName"_s)->text(), u"Ana"_s);
    QCOMPARE(box(u"txtLName"_s)->text(), u"Member1"_s);
    QCOMPARE(box(u"txtFlag"_s)->text(), u"1"_s);
    QCOMPARE(box(u"txtShipR"_s)->text(), u"16"_s);
    QCOMPARE(box(u"txtSwordR"_s)->text(), u"32"_s);
    QCOMPARE(box(u"txtSkills"_s)->text(), u"7"_s);
}

void PartyWindowTest::boxTextsAndTheValuesTheyStore_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("stored");

    // Each row gives the typed text, the text left in the box, and the stored bytes at an offset
    // within the record. Only a number outside the range rewrites the box. Other text stays as
    // typed even when the stored value differs: "98.5" is stored as 98, "99.5" as 100, "&H20" as
    // 32, "1e1" as 10, and "abc" as 0. Zero bytes are built with a count, because QByteArray("\0")
    // would be empty and the comparison would check nothing.
    QTest::newRow("flag above range")
        << u"txtFlag"_s << u"150"_s << u"100"_s << 28 << QByteArray("\x64");
    QTest::newRow("anchor rounds half to even")
        << u"txtAnchor"_s << u"98.5"_s << u"98.5"_s << 29 << QByteArray("\x62");
    QTest::newRow("book rounds up")
        << u"txtBookNPen"_s << u"99.5"_s << u"99.5"_s << 30 << QByteArray("\x64");
    QTest::newRow("symbol negative")
        << u"txtSymbol"_s << u"-3"_s << u"0"_s << 31 << QByteArray(1, '\0');
    QTest::newRow("hand hex") << u"txtHand"_s << u"&H20"_s << u"&H20"_s << 32 << QByteArray("\x20");
    QTest::newRow("sword letters")
        << u"txtSword"_s << u"abc"_s << u"abc"_s << 33 << QByteArray(1, '\0');
    QTest::newRow("heart") << u"txtHeart"_s << u"55"_s << u"55"_s << 34 << QByteArray("\x37");
    QTest::newRow("ship level") << u"txtShipL"_s << u"101"_s << u"100"_s << 36
                                << QByteArray("\x64");
    QTest::newRow("sword level") << u"txtSwordL"_s << u"1e1"_s << u"1e1"_s << 37
                                 << QByteArray("\x0a");
    // The right-hand ship and sword fields take two bytes, low byte first: 9999 is 0x270F and is
    // stored as 0F 27.
    QTest::newRow("ship above range")
        << u"txtShipR"_s << u"12000"_s << u"9999"_s << 38 << QByteArray("\x0f\x27");
    QTest::newRow("sword negative")
        << u"txtSwordR"_s << u"-1"_s << u"0"_s << 40 << QByteArray(2, '\0');
    QTest::newRow("skills trailing letters")
        << u"txtSkills"_s << u"42abc"_s << u"42abc"_s << 48 << QByteArray("\x2a");
    QTest::newRow("skills above range")
        << u"txtSkills"_s << u"256"_s << u"255"_s << 48 << QByteArray("\xff");
}

void PartyWindowTest::boxTextsAndTheValuesTheyStore()
{
    QFETCH(QString, name);
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QFETCH(int, offset);
    QFETCH(QByteArray, stored);

    load(u"game.zst"_s);
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(7).center());
    QLineEdit *edited = box(name);
    retype(edited, typed);
    QCOMPARE(edited->text(), shown);

    m_ui.window->saveCommand();
    QVERIFY(m_ui.sink.texts.isEmpty());
    const QByteArray saved = readFile(path(u"game.zst"_s));
    QCOMPARE(saved.mid(PartyTable::offsetOf(7) + offset, stored.size()), stored);
    const qint64 field = PartyTable::offsetOf(7) + offset;
    // Compares the whole file with the untouched state, so a value written at a wrong offset or
    // into another member's record is caught. For the ship row only bytes 38 and 39 of record 7
    // may differ.
    for (qsizetype changed : differingOffsets(saved, plainPartyState()))
        QVERIFY2(changed >= field && changed < field + stored.size(),
                 qPrintable(QString::number(changed)));
}

void PartyWindowTest::everyBoxHoldsItsFieldUpToItsMaximum_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<int>("size");
    QTest::addColumn<int>("max");

    // The level bytes for ship and sword sit side by side at 36 and 37, before the two-byte fields
    // at 38 and 40. Offsets therefore do not follow the left-right pairs on screen.
    QTest::newRow("flag") << u"txtFlag"_s << 28 << 1 << 100;
    QTest::newRow("anchor") << u"txtAnchor"_s << 29 << 1 << 100;
    QTest::newRow("book") << u"txtBookNPen"_s << 30 << 1 << 100;
    QTest::newRow("symbol") << u"txtSymbol"_s << 31 << 1 << 100;
    QTest::newRow("hand") << u"txtHand"_s << 32 << 1 << 100;
    QTest::newRow("sword") << u"txtSword"_s << 33 << 1 << 100;
    QTest::newRow("heart") << u"txtHeart"_s << 34 << 1 << 100;
    QTest::newRow("ship level") << u"txtShipL"_s << 36 << 1 << 100;
    QTest::newRow("sword level") << u"txtSwordL"_s << 37 << 1 << 100;
    QTest::newRow("ship") << u"txtShipR"_s << 38 << 2 << 9999;
    QTest::newRow("sword rank") << u"txtSwordR"_s << 40 << 2 << 9999;
    QTest::newRow("skills") << u"txtSkills"_s << 48 << 1 << 255;
}

// The maximum itself stays as typed and one above it is held at the maximum, in the box's
// own field and nowhere else.
void PartyWindowTest::everyBoxHoldsItsFieldUpToItsMaximum()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(int, size);
    QFETCH(int, max);

    load(u"game.zst"_s);
    tabs()->setCurrent(9);
    const qint64 field = PartyTable::offsetOf(9) + offset;
    // Spells the maximum out byte by byte, lowest first, so the expectation does not depend on the
    // machine's byte order: 100 in one byte is 64, and 9999 in two is 0F 27.
    QByteArray expected(size, '\0');
    for (int i = 0; i < size; ++i)
        expected[i] = static_cast<char>((max >> (8 * i)) & 0xff);

    // The second round runs on top of the first save, yet its file must be the same, since 101 is
    // held at 100 just as 100 was. A limit that is off by one fails in one of the two rounds.
    for (int typed : {max, max + 1}) {
        QLineEdit *edited = box(name);
        retype(edited, QString::number(typed));
        QCOMPARE(edited->text(), QString::number(max));

        m_ui.window->saveCommand();
        QVERIFY(m_ui.sink.texts.isEmpty());
        const QByteArray saved = readFile(path(u"game.zst"_s));
        QCOMPARE(saved.mid(field, size), expected);
        for (qsizetype changed : differingOffsets(saved, plainPartyState()))
            QVERIFY2(changed >= field && changed < field + size,
                     qPrintable(QString::number(changed)));
    }
}

void PartyWindowTest::boxesFillInTheirOrder()
{
    // Both level boxes are filled before the two-byte ones, so the order is ShipL, SwordL, ShipR,
    // SwordR and not left to right as on screen.
    const QStringList order = {u"txtFName"_s,    u"txtLName"_s,  u"txtFlag"_s,   u"txtAnchor"_s,
                               u"txtBookNPen"_s, u"txtSymbol"_s, u"txtHand"_s,   u"txtSword"_s,
                               u"txtHeart"_s,    u"txtShipL"_s,  u"txtSwordL"_s, u"txtShipR"_s,
                               u"txtSwordR"_s,   u"txtSkills"_s};
    QStringList filled;
    for (const QString &name : order) {
        // textChanged is emitted only when the text really differs. The boxes start empty, so each
        // one should report once as the first member is shown; a box filled twice with different
        // texts would appear twice and break the comparison.
        connect(box(name), &QLineEdit::textChanged, this, [&filled, name] { filled.append(name); });
    }
    load(u"game.zst"_s);
    QCOMPARE(filled, order);
}

void PartyWindowTest::aNameShownAfterTheSameNameIsStillPadded_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("shownBefore");

    // The "same" rows are the hard case: when the box already shows "Ana", setting "Ana" again
    // emits no textChanged, so a window relying on that signal alone would leave the record
    // untouched.
    QTest::newRow("first name after the same") << u"txtFName"_s << 0 << QByteArray("Ana");
    QTest::newRow("first name after another") << u"txtFName"_s << 0 << QByteArray("Bob");
    QTest::newRow("last name after the same") << u"txtLName"_s << 13 << QByteArray("Ana");
    QTest::newRow("last name after another") << u"txtLName"_s << 13 << QByteArray("Bob");
}

// Bytes after a name's first NUL become padding once the name is shown, whatever the box
// showed before: the save must not depend on which member was looked at first.
void PartyWindowTest::aNameShownAfterTheSameNameIsStillPadded()
{
    QFETCH(QString, name);
    QFETCH(int, offset);
    QFETCH(QByteArray, shownBefore);

    QByteArray bytes = plainPartyState();
    bytes.replace(PartyTable::offsetOf(1) + offset, 13, shownBefore.leftJustified(13, '\0'));
    // The explicit length of 13 is needed because the literal contains NULs. The name ends at the
    // first NUL, so the box shows "Ana" while XYZ still lies behind it in the file, until showing
    // the member clears it.
    bytes.replace(PartyTable::offsetOf(2) + offset, 13, QByteArrayView("Ana\0XYZ\0\0\0\0\0\0", 13));
    writeFile(path(u"game.zst"_s), bytes);

    load(u"game.zst"_s);
    tabs()->setCurrent(2);
    QCOMPARE(box(name)->text(), u"Ana"_s);
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(PartyTable::offsetOf(2) + offset, 13),
             QByteArray("Ana\0\0\0\0\0\0\0\0\0\0", 13));
}

void PartyWindowTest::outOfRangeValuesAreHeldClampedOnceShown()
{
    QByteArray bytes = plainPartyState();
    bytes[PartyTable::offsetOf(1) + 28] = static_cast<char>(150);
    // Two FF bytes read as a signed 16-bit number are -1, so this value is below the range and
    // becomes 0, not 9999.
    bytes.replace(PartyTable::offsetOf(1) + 38, 2, "\xff\xff");
    bytes[PartyTable::offsetOf(2) + 28] = static_cast<char>(150);
    writeFile(path(u"game.zst"_s), bytes);

    load(u"game.zst"_s);
    QCOMPARE(box(u"txtFlag"_s)->text(), u"100"_s);
    QCOMPARE(box(u"txtShipR"_s)->text(), u"0"_s);
    QCOMPARE(m_ui.window->table().record(1).Flag, quint8(100));
    QCOMPARE(m_ui.window->table().record(1).ShipR, qint16(0));
    // A member never shown keeps what the file holds.
    QCOMPARE(m_ui.window->table().record(2).Flag, quint8(150));

    m_ui.window->saveCommand();
    const QByteArray saved = readFile(path(u"game.zst"_s));
    QCOMPARE(saved.at(PartyTable::offsetOf(1) + 28), '\x64');
    QCOMPARE(saved.mid(PartyTable::offsetOf(1) + 38, 2), QByteArray(2, '\0'));
    // char is signed on many platforms, where the byte 150 reads as -106; the cast makes the
    // comparison hold everywhere.
    QCOMPARE(static_cast<quint8>(saved.at(PartyTable::offsetOf(2) + 28)), quint8(150));
}

void PartyWindowTest::memberSwitchKeepsEdits()
{
    load(u"game.zst"_s);
    tabs()->setCurrent(7);
    // Selecting all first makes the typed keys replace the old text; otherwise they would be added
    // to it.
    box(u"txtFName"_s)->selectAll();
    QTest::keyClicks(box(u"txtFName"_s), u"Rosa"_s);
    box(u"txtFlag"_s)->selectAll();
    QTest::keyClicks(box(u"txtFlag"_s), u"80"_s);
    tabs()->setCurrent(8);
    QCOMPARE(box(u"txtFName"_s)->text(), u"Ana"_s);
    QCOMPARE(box(u"txtFlag"_s)->text(), u"8"_s);
    tabs()->setCurrent(7);
    QCOMPARE(box(u"txtFName"_s)->text(), u"Rosa"_s);
    QCOMPARE(box(u"txtFlag"_s)->text(), u"80"_s);
    // The edit is already in the table although nothing has been saved, which is what lets the
    // return to member 7 show it again.
    QCOMPARE(m_ui.window->table().record(7).Flag, quint8(80));
}

void PartyWindowTest::keyboardReachesEveryMember()
{
    load(u"game.zst"_s);
    // Focus is put in a name box on purpose: Ctrl+Tab and Ctrl+Page Up or Down have to work from
    // inside the panel, not only on the strip. From member 1, 119 steps reach member 120.
    box(u"txtFName"_s)->setFocus();
    for (int i = 1; i < 120; ++i)
        QTest::keyClick(m_ui.window.get(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(tabs()->current(), 120);
    QCOMPARE(m_ui.window->currentMember(), 120);
    QCOMPARE(box(u"txtLName"_s)->text(), u"Member120"_s);
    QTest::keyClick(m_ui.window.get(), Qt::Key_PageUp, Qt::ControlModifier);
    QCOMPARE(m_ui.window->currentMember(), 119);
    QTest::keyClick(m_ui.window.get(), Qt::Key_PageDown, Qt::ControlModifier);
    // Ctrl+Tab wraps round at both ends, from 120 to 1 and, with Shift, back from 1 to 120.
    QTest::keyClick(m_ui.window.get(), Qt::Key_Tab, Qt::ControlModifier);
    QCOMPARE(m_ui.window->currentMember(), 1);
    QTest::keyClick(m_ui.window.get(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
    QCOMPARE(m_ui.window->currentMember(), 120);

    // Arrow keys act on the strip itself and do not wrap. Down and Up move by a row of 12 tabs: 1
    // goes to 13 and then 14 with Right, and 120 goes to 108 and then 107 with Left. Right on the
    // last tab stays at 120.
    tabs()->setFocus();
    QTest::keyClick(tabs(), Qt::Key_Home);
    QCOMPARE(m_ui.window->currentMember(), 1);
    QTest::keyClick(tabs(), Qt::Key_Down);
    QTest::keyClick(tabs(), Qt::Key_Right);
    QCOMPARE(m_ui.window->currentMember(), 14);
    QTest::keyClick(tabs(), Qt::Key_End);
    QCOMPARE(m_ui.window->currentMember(), 120);
    QTest::keyClick(tabs(), Qt::Key_Right);
    QCOMPARE(m_ui.window->currentMember(), 120);
    QTest::keyClick(tabs(), Qt::Key_Up);
    QTest::keyClick(tabs(), Qt::Key_Left);
    QCOMPARE(m_ui.window->currentMember(), 107);
}

void PartyWindowTest::mouseSelectsATab()
{
    load(u"game.zst"_s);
    for (int member : {120, 13, 61}) {
        QTest::mouseClick(tabs(), Qt::LeftButton, {}, tabs()->tabRect(member).center());
        QCOMPARE(m_ui.window->currentMember(), member);
        QCOMPARE(box(u"txtLName"_s)->text(), u"Member"_s + QString::number(member));
    }
    // This point lies below the tab rows, on the strip's page area. A click there hits no tab, so
    // member 61 stays selected.
    QTest::mouseClick(tabs(), Qt::LeftButton, {}, QPoint(5, tabs()->pageTop() + 20));
    QCOMPARE(m_ui.window->currentMember(), 61);
}

void PartyWindowTest::nameBoxesRefuseAFourteenthCharacter()
{
    load(u"game.zst"_s);
    for (const QString &name : {u"txtFName"_s, u"txtLName"_s}) {
        box(name)->selectAll();
        // The keys are sent one at a time, so the thirteenth letter is accepted and the
        // fourteenth, the final "e", is refused. That matches the 13 bytes a name has in the
        // record.
        QTest::keyClicks(box(name), u"Constantinople"_s);
        QCOMPARE(box(name)->text(), u"Constantinopl"_s);
    }
}

void PartyWindowTest::twoWordNamesSurviveSaveAndLoad()
{
    load(u"game.zst"_s);
    box(u"txtFName"_s)->selectAll();
    QTest::keyClicks(box(u"txtFName"_s), u"Las Palmas"_s);
    m_ui.window->saveCommand();
    // The inner space must be kept and the rest filled with NULs: 10 characters and 3 NULs make up
    // the 13 bytes.
    QCOMPARE(readFile(path(u"game.zst"_s)).mid(PartyTable::offsetOf(1), 13),
             QByteArray("Las Palmas\0\0\0", 13));
    // A second save of the reloaded name shows that the round trip is stable and does not cut the
    // name at its space on a later pass.
    load(u"game.zst"_s);
    m_ui.window->saveCommand();
    load(u"game.zst"_s);
    QCOMPARE(box(u"txtFName"_s)->text(), u"Las Palmas"_s);
}

void PartyWindowTest::afterSaveBoxesKeepTextsAndASwitchShowsTheFile()
{
    load(u"game.zst"_s);
    box(u"txtSkills"_s)->selectAll();
    QTest::keyClicks(box(u"txtSkills"_s), u"42abc"_s);
    box(u"txtFName"_s)->selectAll();
    QTest::keyClicks(box(u"txtFName"_s), u"Bob  "_s);
    m_ui.window->saveCommand();
    // Saving does not rewrite the boxes, so text that stores as something else remains as typed.
    // Leaving for member 2 and coming back fills them from the stored values: "42abc" returns as
    // 42, and the trailing spaces of "Bob  " are gone.
    QCOMPARE(box(u"txtSkills"_s)->text(), u"42abc"_s);
    QCOMPARE(box(u"txtFName"_s)->text(), u"Bob  "_s);
    tabs()->setCurrent(2);
    tabs()->setCurrent(1);
    QCOMPARE(box(u"txtSkills"_s)->text(), u"42"_s);
    QCOMPARE(box(u"txtFName"_s)->text(), u"Bob"_s);
}

// Turns the state into strings so that two snapshots compare with a single ==. The table goes in
// as hex, which keeps its NUL bytes visible in a failure message.
QStringList PartyWindowTest::seen() const
{
    return {QString::fromLatin1(m_ui.window->table().toBytes().toHex()),
            QString::number(m_ui.window->currentMember()), box(u"txtHeart"_s)->text(),
            QVariant(panel()->isEnabled()).toString(),
            QVariant(saveAction()->isEnabled()).toString()};
}

void PartyWindowTest::failedFirstLoadLeavesEditingDisabled()
{
    // seen() is passed as a callback, not as a value, so the helper can take a fresh snapshot of
    // the window whenever it needs one.
    VERIFY_CONTRACT(
        WindowContract::verifyFailedLoadsKeepTheWindow(m_ui, [this] { return seen(); }));
    QVERIFY(!panel()->isEnabled());
    QVERIFY(!saveAction()->isEnabled());
    QCOMPARE(m_ui.window->currentMember(), 0);
    QVERIFY(m_ui.window->currentFile().isEmpty());
}

void PartyWindowTest::failedLaterLoadLeavesEverythingAsItWas()
{
    load(u"game.zst"_s);
    tabs()->setCurrent(5);
    // Leaves an unsaved edit in place before the failing loads; a load that changed the table or
    // the boxes before it was sure of success would lose it.
    box(u"txtHeart"_s)->selectAll();
    QTest::keyClicks(box(u"txtHeart"_s), u"77"_s);

    VERIFY_CONTRACT(
        WindowContract::verifyFailedLoadsKeepTheWindow(m_ui, [this] { return seen(); }));
    QCOMPARE(box(u"txtHeart"_s)->text(), u"77"_s);
    QVERIFY(panel()->isEnabled());
    QCOMPARE(m_ui.window->currentFile(), path(u"game.zst"_s));
    // The save must still go to game.zst and carry the edit made before the failures: 77 is 0x4D,
    // at offset 34 of record 5, the heart field.
    m_ui.window->saveCommand();
    QCOMPARE(readFile(path(u"game.zst"_s)).at(PartyTable::offsetOf(5) + 34), '\x4d');
}

// Supplies main(), which creates the application object and runs the slots. The moc file is
// included below because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(PartyWindowTest)
#include "tst_partywindow.moc"
