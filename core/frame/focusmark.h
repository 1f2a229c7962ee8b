#pragma once

class QWidget;

// Shows the style's focus rectangle on a control that draws none of its own, such as a box
// without a frame or a scroll bar, without changing its size or colours.
namespace FocusMark {

void attach(QWidget *control);

} // namespace FocusMark
