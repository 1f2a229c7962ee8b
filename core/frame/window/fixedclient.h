#pragma once

#include <QRect>

#include <functional>

class QWidget;

// The editors' windows are laid out to the pixel and are not meant to change size. Where the
// window system takes a fixed size as a promise it may not break, a maximise it allows anyway
// ends the program: Qt's own title bar on Wayland offers maximise on every window, and the
// compositor drops a client whose fixed-size window does not fill the maximised state. There
// a window takes only a minimum size, and its client area keeps its own size, centred.
namespace FixedClient {

// Whether the windows may hold a fixed size: false on Wayland.
bool windowSizeMayBeFixed();

// Keeps `client`, of fixed size, centred in `area()` (in its parent's coordinates) whenever
// its parent lays it out or changes size; where the area is smaller it sits at its top left.
void keepCentred(QWidget *client, std::function<QRect()> area);

} // namespace FixedClient
