#pragma once

#include <QPoint>
#include <QRect>

#include <functional>

class QWidget;

// Centring of the editors' windows on their frame, title bar and borders included.
namespace WindowPlacement {

// Where to move a window whose frame is `frame`, so that the frame's centre falls on the
// centre of `area`.
QPoint centredOn(const QRect &frame, const QRect &area);

// Centres a shown `window` on `area()` now, and again once its frame is known. A window
// manager puts the frame round a window only after it maps, so until then the frame is
// taken for the bare window, and the title bar would push the window below the centre.
void centreOnFrame(QWidget *window, std::function<QRect()> area);

} // namespace WindowPlacement
