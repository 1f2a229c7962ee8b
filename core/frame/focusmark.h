#pragma once

class QColor;
class QPainter;
class QRect;
class QWidget;

// Shows the style's focus rectangle on a control that draws none of its own, such as a box
// without a frame or a scroll bar, without changing its size or colours.
namespace FocusMark {

void attach(QWidget *control);

// A mark that stands out from what it covers, for controls whose style's mark is faint on
// their colours: a solid frame along the inside of `area`, black or white, whichever differs
// more from `background`.
void drawContrasting(QPainter &painter, const QRect &area, const QColor &background);

// Draws that mark over the control, along its edges, while it has the focus.
void attachContrasting(QWidget *control);

} // namespace FocusMark
