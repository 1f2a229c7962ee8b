#pragma once

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QRect>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

// Builders for the controls the editors' windows share, placed in logical pixels.
namespace Controls {

// A label sized to its text.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QPoint &at);
// The same in a font of its own, set before the label is sized, so that it is sized only once.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QPoint &at,
              const QFont &font);

// A box that leaves drops to its window, marks its focus and keeps its text whole in any
// style.
QLineEdit *textBox(QWidget *parent, const QString &name, const QRect &geometry);

// A box for a name field: single-byte characters only, at most maxLength of them where
// maxLength is above 0.
QLineEdit *nameBox(QWidget *parent, const QString &name, const QRect &geometry, int maxLength = 0);

// While the control is disabled it tells accessibility tools that it takes no focus and, for
// a box, that it is read-only: Qt reports a control's own settings whatever its enabled state.
void keepInertWhileDisabled(QWidget *control);

// Sets the background and text colours in every state, so disabled boxes keep them too.
void setColours(QWidget *widget, const QColor &background, const QColor &text);

// Colours a window or panel and its labels, leaving its boxes in the system's colours.
void setWindowColours(QWidget *widget, const QColor &background, const QColor &text);

// Gives a control on a coloured window the system's colours back, such as a scroll bar
// whose arrows would otherwise take the window's text colour.
void setSystemColours(QWidget *widget);

} // namespace Controls
