/*
 * Measures whether a control visibly marks keyboard focus, and whether a box shows its text
 * without scrolling, by comparing pictures grabbed before and after a change. focusedContrast()
 * takes the two pictures over the same area and counts the pixels that stand out;
 * verifyMarksFocus() holds that count against leastMarkArea(). The two loops at the end apply
 * these checks to a window's controls by name. StyleInUse switches the style of the whole
 * application, so it must outlive the checks made in that style.
 */
#include "focussupport.h"

#include "testsupport.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>

namespace FocusSupport {

QStringList markStyles()
{
    return {QStringLiteral("Fusion"), QStringLiteral("Adwaita"), QStringLiteral("Adwaita-Dark"),
            QStringLiteral("HighContrast"), QStringLiteral("HighContrastInverse")};
}

void addStyleRows(const QStringList &styles)
{
    QTest::addColumn<QString>("style");
    for (const QString &style : styles)
        QTest::newRow(qPrintable(style)) << style;
}

// Only answers the question. The skip itself is in VERIFY_STYLE_INSTALLED, because QSKIP has to
// return from the test function.
bool styleIsInstalled(const QString &style)
{
    return QStyleFactory::keys().contains(style, Qt::CaseInsensitive);
}

// The old style is kept by name, read before the body runs, because QApplication deletes the style
// object that setStyle() replaces.
StyleInUse::StyleInUse(const QString &style) : m_before(QApplication::style()->name())
{
    QApplication::setStyle(style);
}

StyleInUse::~StyleInUse()
{
    QApplication::setStyle(m_before);
}

namespace {

// The part of the control that its ancestors leave showing, in its window's coordinates.
QRect shownPart(const QWidget *control)
{
    const QWidget *window = control->window();
    QRect shown(control->mapTo(window, QPoint(0, 0)), control->size());
    // Each ancestor below the window cuts the rectangle. A control 100 wide at x 50 in a parent
    // 120 wide shows only 70 of its width.
    for (const QWidget *w = control->parentWidget(); w && w != window; w = w->parentWidget())
        shown &= QRect(w->mapTo(window, QPoint(0, 0)), w->size());
    return shown;
}

// The control and the ring around it.
QRect markArea(const QWidget *control)
{
    // Three pixels on each side let a ring drawn outside the control count: 100 by 20 becomes 106
    // by 26, less whatever falls beyond the window's edge.
    return shownPart(control).adjusted(-3, -3, 3, 3).intersected(control->window()->rect());
}

} // namespace

int focusedContrast(QWidget *control)
{
    QWidget *window = control->window();
    // Whatever holds the focus gives it up first, or the control might already be marked in the
    // picture meant to show it without.
    if (QWidget *focused = QApplication::focusWidget())
        focused->clearFocus();
    QCoreApplication::processEvents();
    const QImage unfocused = window->grab(markArea(control)).toImage();

    QWidget *before = control->previousInFocusChain();
    // Walks back past widgets that Tab would not stop at. The chain is a ring, so the walk ends at
    // the control itself if no other widget qualifies.
    while (before != control &&
           !(before->isEnabled() && before->isVisible() && (before->focusPolicy() & Qt::TabFocus)))
        before = before->previousInFocusChain();
    before->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(before, Qt::Key_Tab);
    // The count of 0 is also what a control without any mark gives; the warning tells the two
    // apart.
    if (QApplication::focusWidget() != control) {
        qWarning("Tab from %s did not reach %s", qPrintable(before->objectName()),
                 qPrintable(control->objectName()));
        return 0;
    }
    if (auto *box = qobject_cast<QLineEdit *>(control))
        QTest::keyClick(box, Qt::Key_End);
    QCoreApplication::processEvents();
    return TestSupport::contrastingPixels(window->grab(markArea(control)).toImage(), unfocused);
}

int leastMarkArea(const QWidget *control)
{
    return TestSupport::twoPixelPerimeterArea(shownPart(control).size());
}

void verifyMarksFocus(QWidget *control)
{
    // Must be read before focusedContrast(), which gives the control its focus.
    const QRect geometry = control->geometry();
    const int marked = focusedContrast(control);
    QVERIFY2(marked >= leastMarkArea(control), qPrintable(QStringLiteral("%1: %2 of %3 pixels")
                                                              .arg(control->objectName())
                                                              .arg(marked)
                                                              .arg(leastMarkArea(control))));
    QCOMPARE(control->geometry(), geometry);
}

// Text too long for the box scrolls when the caret goes to its end, and the pictures then differ.
// The box keeps the new text afterwards.
bool showsWhole(QLineEdit *box, const QString &text)
{
    box->clearFocus(); // with no caret drawn, the two images differ only where the text moved
    box->setText(text);
    box->setCursorPosition(0);
    const QImage fromStart = box->grab().toImage();
    box->setCursorPosition(static_cast<int>(text.size()));
    return box->grab().toImage() == fromStart;
}

void verifyEachMarksItsFocus(const QWidget *window, const QList<ControlText> &controls)
{
    for (const auto &[name, text] : controls) {
        auto *control = window->findChild<QWidget *>(name);
        QVERIFY2(control, qPrintable(name));
        // Null and empty differ here: a null text leaves the box as it is, while an empty one
        // clears it.
        if (!text.isNull()) {
            auto *box = qobject_cast<QLineEdit *>(control);
            QVERIFY2(box, qPrintable(name));
            box->setText(text);
        }
        const QPalette palette = control->palette();
        // Returns from this function at the first failure, so the remaining controls go
        // unmeasured.
        VERIFY_MARKS_FOCUS(control);
        QVERIFY2(control->palette() == palette, qPrintable(name));
    }
}

void verifyEachShowsItsTextWhole(const QWidget *window, const QList<ControlText> &boxes)
{
    for (const auto &[name, text] : boxes) {
        auto *box = window->findChild<QLineEdit *>(name);
        QVERIFY2(box, qPrintable(name));
        QVERIFY2(showsWhole(box, text), qPrintable(QStringLiteral("%1 cuts %2").arg(name, text)));
    }
}

} // namespace FocusSupport
