#pragma once

class QColor;
class QPainter;
class QRect;
class QWidget;

// Marks the control that has the focus so that it stands out by at least 3:1 from how it
// looks without it, in any style: WCAG 2.2's focus appearance.
namespace FocusMark {

// The mark's colour on `background`: the style's highlight where it stands out from the
// background by 4.5:1, otherwise black or white, whichever differs more.
QColor contrastingColour(const QColor &background, const QColor &highlight);

// A solid frame along the inside of `area`, for a control whose edges hold no text, such as a
// tab of the member strip.
void drawContrasting(QPainter &painter, const QRect &area, const QColor &background);

// Draws a ring two pixels wide just outside the control, on its parent, while the control has
// the focus: the control keeps its size, frame, colours and all its width for text. The ring
// stays within the parent: where a side of it would not show, as above a box at the top of a
// panel, that side is drawn along the inside of the control's edge instead.
void attach(QWidget *control);

} // namespace FocusMark
