#include "focussupport.h"
#include "memberstrip.h"
#include "partystates.h"
#include "partywindow.h"
#include "testsupport.h"
#include "windowtest.h"

#include <QAccessible>
#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace FocusSupport;
using namespace TestSupport;

namespace {

// The boxes in the order Tab reaches them, with the widest text each must show whole.
const QList<ControlText> &boxesInTabOrder()
{
    static const QList<ControlText> boxes = {
        {u"txtFName"_s, u"Constantinopl"_s},
        {u"txtLName"_s, u"Wenceslao MMW"_s},
        {u"txtFlag"_s, u"100"_s},
        {u"txtAnchor"_s, u"100"_s},
        {u"txtBookNPen"_s, u"100"_s},
        {u"txtSymbol"_s, u"100"_s},
        {u"txtHand"_s, u"100"_s},
        {u"txtSword"_s, u"100"_s},
        {u"txtHeart"_s, u"100"_s},
        {u"txtShipL"_s, u"100"_s},
        {u"txtShipR"_s, u"9999"_s},
        {u"txtSwordL"_s, u"100"_s},
        {u"txtSwordR"_s, u"9999"_s},
        {u"txtSkills"_s, u"255"_s},
    };
    return boxes;
}

// Plain members, with a few named as players would look for them.
QByteArray namedPartyState()
{
    QByteArray bytes = plainPartyState();
    const auto name = [&bytes](int member, QByteArrayView first, QByteArrayView last) {
        const qint64 at = PartyTable::offsetOf(member);
        bytes.replace(at, 26, QByteArray(26, '\0'));
        bytes.replace(at, first.size(), first.toByteArray());
        bytes.replace(at + 13, last.size(), last.toByteArray());
    };
    name(3, "Marisol", "Vega");
    name(7, "Septimo", "Ruiz");
    name(12, "Sancho", "Paz");
    name(40, "Sofia", "Luz");
    name(50, "\xc9lodie", "Roux"); // É in Latin-1
    return bytes;
}

} // namespace

// rosterpad's focus as the player sees it and as a screen reader is told it, and the strip's
// type-ahead.
class PartyFocusTest : public WindowTest<PartyWindow>
{
    Q_OBJECT

private Q_SLOTS:
    void everyBoxMarksItsFocus_data();
    void everyBoxMarksItsFocus();
    void theSelectedTabMarksItsFocus_data();
    void theSelectedTabMarksItsFocus();
    void everyBoxShowsItsWidestTextWhole_data();
    void everyBoxShowsItsWidestTextWhole();
    void tabIntoTheStripFocusesTheSelectedTab();
    void typingOnTheStripFindsAMember_data();
    void typingOnTheStripFindsAMember();
    void controlPageKeysWrapAtBothEnds_data();
    void controlPageKeysWrapAtBothEnds();

private:
    void startLoaded();
    QLineEdit *box(const QString &name) const { return m_ui.window->findChild<QLineEdit *>(name); }
    MemberStrip *tabs() const { return m_ui.window->findChild<MemberStrip *>(u"tbsOptions"_s); }
};

void PartyFocusTest::startLoaded()
{
    m_ui.startActiveOn(namedPartyState());
}

void PartyFocusTest::everyBoxMarksItsFocus_data()
{
    addStyleRows(markStyles());
}

// Each box, reached by Tab with its caret moved on, differs from itself unfocused by 3:1 over
// at least a two-pixel ring, the attribute boxes on their own colours too.
void PartyFocusTest::everyBoxMarksItsFocus()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    startLoaded();
    QList<ControlText> boxes;
    for (const auto &[name, text] : boxesInTabOrder())
        boxes.append({name, QString()});
    verifyEachMarksItsFocus(m_ui.window.get(), boxes);
    m_ui.stop();
}

void PartyFocusTest::theSelectedTabMarksItsFocus_data()
{
    everyBoxMarksItsFocus_data();
}

// The selected tab is what holds the strip's focus, so its mark is measured against a tab.
void PartyFocusTest::theSelectedTabMarksItsFocus()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    startLoaded();
    tabs()->setCurrent(66);
    const QRect selected = tabs()->tabRect(66);
    box(u"txtFName"_s)->setFocus(Qt::OtherFocusReason);
    const QImage plain = tabs()->grab(selected).toImage();
    QTest::keyClick(box(u"txtFName"_s), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), tabs());
    const int marked = contrastingPixels(tabs()->grab(selected).toImage(), plain);
    QVERIFY2(
        marked >= twoPixelPerimeterArea(selected.size()),
        qPrintable(u"%1 of %2 pixels"_s.arg(marked).arg(twoPixelPerimeterArea(selected.size()))));
    m_ui.stop();
}

void PartyFocusTest::everyBoxShowsItsWidestTextWhole_data()
{
    addStyleRows({u"Fusion"_s, u"Adwaita-Dark"_s});
}

void PartyFocusTest::everyBoxShowsItsWidestTextWhole()
{
    QFETCH(QString, style);
    VERIFY_STYLE_INSTALLED(style);
    const StyleInUse inUse(style);
    startLoaded();
    verifyEachShowsItsTextWhole(m_ui.window.get(), boxesInTabOrder());
    m_ui.stop();
}

// A screen reader says what has the focus: after Tab into the strip, that is the selected
// tab with its member, not the strip.
void PartyFocusTest::tabIntoTheStripFocusesTheSelectedTab()
{
    startLoaded();
    tabs()->setCurrent(7);
    box(u"txtFName"_s)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(box(u"txtFName"_s), Qt::Key_Backtab, Qt::ShiftModifier);
    QCOMPARE(QApplication::focusWidget(), tabs());

    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(tabs());
    QAccessibleInterface *focused = strip->focusChild();
    QVERIFY(focused);
    QCOMPARE(focused, strip->child(6));
    QVERIFY(focused->state().focused);
    QCOMPARE(focused->text(QAccessible::Name), u"7"_s);
    QCOMPARE(focused->text(QAccessible::Description), u"Septimo Ruiz"_s);
    QVERIFY(!strip->state().focused);
    QVERIFY(!strip->child(5)->state().focused);

    QTest::keyClick(tabs(), Qt::Key_Right);
    QCOMPARE(strip->focusChild(), strip->child(7));
    QTest::keyClick(tabs(), Qt::Key_Tab);
    QVERIFY(!strip->focusChild());
    QVERIFY(!strip->child(7)->state().focused);
}

void PartyFocusTest::typingOnTheStripFindsAMember_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("pauses"); // a pause longer than the input interval between keys
    QTest::addColumn<int>("to");
    QTest::newRow("a letter finds the next name") << 1 << u"s"_s << false << 7;
    QTest::newRow("letters typed together narrow it") << 1 << u"so"_s << false << 40;
    QTest::newRow("case is ignored") << 1 << u"SEP"_s << false << 7;
    QTest::newRow("a longer search keeps a member that still fits") << 1 << u"se"_s << false << 7;
    QTest::newRow("the same letter steps on") << 1 << u"sss"_s << false << 40;
    QTest::newRow("the search wraps") << 45 << u"s"_s << false << 7;
    QTest::newRow("the search starts after the selected tab") << 7 << u"s"_s << false << 12;
    QTest::newRow("Latin-1 case is ignored") << 1 << u"\u00e9l"_s << false << 50;
    QTest::newRow("no name fits, nothing moves") << 5 << u"q"_s << false << 5;
    QTest::newRow("digits select by number") << 1 << u"42"_s << false << 42;
    QTest::newRow("a number past the last begins anew") << 1 << u"125"_s << false << 5;
    QTest::newRow("after a pause a new number begins") << 1 << u"12"_s << true << 2;
    QTest::newRow("after a pause a new name begins") << 1 << u"sm"_s << true << 3;
}

void PartyFocusTest::typingOnTheStripFindsAMember()
{
    QFETCH(int, from);
    QFETCH(QString, typed);
    QFETCH(bool, pauses);
    QFETCH(int, to);
    startLoaded();
    const int interval = QApplication::keyboardInputInterval();
    // No pause is ever shorter than the interval when it is 0, nor longer when it is a minute.
    QApplication::setKeyboardInputInterval(pauses ? 0 : 60000);
    tabs()->setCurrent(from);
    tabs()->setFocus();
    for (QChar key : std::as_const(typed)) {
        typeText(tabs(), key);
        if (pauses)
            QTest::qWait(5);
    }
    QApplication::setKeyboardInputInterval(interval);
    QCOMPARE(tabs()->current(), to);
    QCOMPARE(m_ui.window->currentMember(), to);
}

void PartyFocusTest::controlPageKeysWrapAtBothEnds_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    QTest::newRow("up from the first, in a box") << u"txtFlag"_s << 1 << int(Qt::Key_PageUp) << 120;
    QTest::newRow("down from the last, in a box")
        << u"txtFName"_s << 120 << int(Qt::Key_PageDown) << 1;
    QTest::newRow("up from the first, on the strip")
        << u"tbsOptions"_s << 1 << int(Qt::Key_PageUp) << 120;
}

// As Ctrl+Tab in a tab widget, and as in the port program.
void PartyFocusTest::controlPageKeysWrapAtBothEnds()
{
    QFETCH(QString, focus);
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    startLoaded();
    tabs()->setCurrent(from);
    auto *control = m_ui.window->findChild<QWidget *>(focus);
    control->setFocus();
    QTest::keyClick(control, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(tabs()->current(), to);
    QCOMPARE(m_ui.window->currentMember(), to);
}

QTEST_MAIN(PartyFocusTest)
#include "tst_partyfocus.moc"
