#pragma once

#include <QList>
#include <QString>
#include <QStringList>

class QLineEdit;
class QWidget;

// Checks of how the controls look in each style: their focus marks and their texts.
namespace FocusSupport {

// Fusion, Qt's own, and the styles of Debian's adwaita-qt6, which GNOME players use.
QStringList markStyles();

// Adds the data column "style" with a row for each of `styles`.
void addStyleRows(const QStringList &styles);

// Skips the test where the style is not installed, naming the package that brings it.
bool styleIsInstalled(const QString &style);

// Sets the application's style for as long as it lives, and then the one before.
class StyleInUse
{
public:
    explicit StyleInUse(const QString &style);
    ~StyleInUse();
    StyleInUse(const StyleInUse &) = delete;
    StyleInUse &operator=(const StyleInUse &) = delete;

private:
    QString m_before;
};

// Reaches the control with a real Tab from the one before it in the focus chain and, for a
// box, moves its caret to the end, so that the selection that Tab makes is gone. Then counts
// the pixels in and around the control that differ from the control without focus by 3:1
// or more. The control's window must be active.
int focusedContrast(QWidget *control);

// The least that focusedContrast() must count: a two-pixel ring along the outline of the
// part of the control that shows.
int leastMarkArea(const QWidget *control);

// Checks that focusedContrast() counts at least leastMarkArea() and that the focus left the
// control where it was: the mark lies in or around it, not in a new size.
void verifyMarksFocus(QWidget *control);

// Whether the box shows `text` whole: it need not scroll it to show its end.
bool showsWhole(QLineEdit *box, const QString &text);

// A window's control with a text: the one that a box holds while its mark is measured (none:
// it keeps what it holds), or the widest that it must show whole.
struct ControlText
{
    QString control;
    QString text;
};

// Each control, reached by Tab in turn, marks its focus and keeps its colours: the mark lies
// in or around it. The window must be active.
void verifyEachMarksItsFocus(const QWidget *window, const QList<ControlText> &controls);

// Each box shows its text whole.
void verifyEachShowsItsTextWhole(const QWidget *window, const QList<ControlText> &boxes);

} // namespace FocusSupport

// verifyMarksFocus() that ends the test at its first failure, as QVERIFY does.
#define VERIFY_MARKS_FOCUS(control)                                                                \
    do {                                                                                           \
        FocusSupport::verifyMarksFocus(control);                                                   \
        if (QTest::currentTestFailed())                                                            \
            return;                                                                                \
    } while (false)

#define VERIFY_STYLE_INSTALLED(style)                                                              \
    do {                                                                                           \
        if (!FocusSupport::styleIsInstalled(style))                                                \
            QSKIP(qPrintable(QStringLiteral("%1 is not installed: Debian's adwaita-qt6 brings it") \
                                 .arg(style)));                                                    \
    } while (false)
