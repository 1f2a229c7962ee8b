/*
 * Turns tables of expected controls into QTest data rows and checks the widgets of a real window
 * against them. A test's data function calls addPlaceRows() or addNamedRows(), and its test
 * function then calls verifyPlace() or verifyNamed(), which fetch the current row by the column
 * name that the adder gave. Widgets are found by object name, so a row and the window must agree
 * on it. The checks are QCOMPARE and QVERIFY, which on failure leave only the function they stand
 * in.
 */
#include "controltable.h"

#include "testsupport.h"
#include "twips.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMetaEnum>
#include <QTest>

namespace ControlTable {

void addPlaceRows(const QList<Place> &places)
{
    QTest::addColumn<Place>("place");
    for (const Place &place : places)
        QTest::newRow(qPrintable(place.name)) << place;
}

namespace {

// A row with Colours::Unchecked passes through without any comparison. A failure here returns to
// verifyPlace(), which has to ask QTest whether to go on.
void verifyColours(const QWidget *control, Colours colours)
{
    const QPalette &palette = control->palette();
    if (colours == Colours::WhiteOnBlack) {
        QCOMPARE(palette.color(QPalette::WindowText), QColor(Qt::white));
        QCOMPARE(palette.color(QPalette::Window), QColor(Qt::black));
        return;
    }
    if (colours != Colours::System)
        return;
    // The roles the control paints with: a box its base and text, any other control the rest.
    const QPalette system = QApplication::palette(control);
    const auto roles = qobject_cast<const QLineEdit *>(control)
                           ? QList<QPalette::ColorRole>{QPalette::Base, QPalette::Text}
                           : QList<QPalette::ColorRole>{QPalette::Window, QPalette::WindowText,
                                                        QPalette::Button, QPalette::Base};
    // All three groups are compared, since a colour set for one group alone would show only once
    // the control is disabled or its window inactive.
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : roles)
            QVERIFY2(palette.color(group, role) == system.color(group, role),
                     QMetaEnum::fromType<QPalette::ColorRole>().valueToKey(role));
    }
}

} // namespace

void verifyPlace(const QMainWindow *window, const QSize &blackClientTwips)
{
    QFETCH(Place, place);
    // The default QSize() is -1 by -1 and so not valid, which leaves the client area unchecked.
    if (blackClientTwips.isValid())
        TestSupport::verifyBlackClientArea(window->centralWidget(), blackClientTwips);

    QWidget *control = window->findChild<QWidget *>(place.name);
    QVERIFY(control);
    QWidget *expectedParent = place.container.isEmpty()
                                  ? window->centralWidget()
                                  : window->findChild<QWidget *>(place.container);
    // A container name that matches nothing gives null here, and the row fails, because a control
    // found by findChild() has a parent.
    QCOMPARE(control->parentWidget(), expectedParent);
    // geometry() counts from the parent's corner, so the twips of a control in a container count
    // from that container, not from the window.
    const QRect expected =
        twipsRect(place.twips.x(), place.twips.y(), place.twips.width(), place.twips.height());
    // Three cases: a fixed size must match exactly; a label sized to its text may stray a little
    // from the table's size; and with a width of 0 the control must stand at the exact corner with
    // the size its own hint asks for.
    if (!place.sizedToText) {
        QCOMPARE(control->geometry(), expected);
    } else if (place.twips.width() > 0) {
        auto *label = qobject_cast<QLabel *>(control);
        QVERIFY(label);
        TestSupport::verifyLabelPlacement(label, expected);
    } else {
        QCOMPARE(control->pos(), expected.topLeft());
        QCOMPARE(control->size(), control->sizeHint());
    }

    if (place.points > 0)
        QCOMPARE(control->font().pointSizeF(), place.points);
    // The optional is tested first and its value compared after, so a row that says false demands
    // a font that is not bold, while an unset one demands nothing.
    if (place.bold)
        QCOMPARE(control->font().bold(), *place.bold);
    verifyColours(control, place.colours);
    // Stops after a failure in any helper called above, whose own return did not end this
    // function.
    if (QTest::currentTestFailed())
        return;
    auto *label = qobject_cast<QLabel *>(control);
    // A row that asks for a label's looks on some other control fails here, instead of passing
    // because the block below was skipped.
    QVERIFY2(label || (!place.centred && place.text.isEmpty()),
             "a label's looks on another control");
    if (label) {
        // Only the horizontal centre bit is compared: with false it must be absent, whether the
        // text stands left or right.
        if (place.centred)
            QCOMPARE(label->alignment() & Qt::AlignHCenter,
                     *place.centred ? Qt::AlignHCenter : Qt::Alignment());
        if (!place.text.isEmpty())
            QCOMPARE(label->text(), place.text);
    }
    auto *edit = qobject_cast<QLineEdit *>(control);
    QVERIFY2(edit || (!place.framed && !place.maxLength), "a box's looks on another control");
    if (edit) {
        if (place.framed)
            QCOMPARE(edit->hasFrame(), *place.framed);
        if (place.maxLength)
            QCOMPARE(edit->maxLength(), *place.maxLength);
    }
}

void addNamedRows(const QList<std::pair<const char *, Named>> &rows)
{
    QTest::addColumn<Named>("named");
    for (const auto &[row, named] : rows)
        QTest::newRow(row) << named;
}

void verifyNamed(const QWidget *window)
{
    QFETCH(Named, named);
    verifyNamed(window, named);
}

// Takes its row as an argument, so a test can also check a control without a data table.
void verifyNamed(const QWidget *window, const Named &row)
{
    QWidget *widget = window->findChild<QWidget *>(row.control);
    QVERIFY(widget);
    QCOMPARE(widget->toolTip(), row.toolTip);
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(widget);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), row.name);
    // Qt offers the tool tip as the description when none is set, so this fails where a separate
    // description says something else.
    QCOMPARE(accessible->text(QAccessible::Description), row.toolTip);
    QCOMPARE(accessible->role(), row.role);
    for (const auto &relation : accessible->relations(QAccessible::Controlled))
        QVERIFY2(relation.first->object() != window, qPrintable(row.control));
    if (row.label.isEmpty())
        return;
    auto *caption = window->findChild<QLabel *>(row.label);
    QVERIFY(caption);
    QCOMPARE(caption->buddy(), widget);
    // The buddy link must be seen from both ends, and exactly once at each: a second label
    // claiming the same box would make the count 2.
    const auto labelledBy = accessible->relations(QAccessible::Label);
    QCOMPARE(labelledBy.size(), 1);
    QCOMPARE(labelledBy.first().first->object(), caption);
    const auto labelFor =
        QAccessible::queryAccessibleInterface(caption)->relations(QAccessible::Labelled);
    QCOMPARE(labelFor.size(), 1);
    QCOMPARE(labelFor.first().first->object(), widget);
}

} // namespace ControlTable
