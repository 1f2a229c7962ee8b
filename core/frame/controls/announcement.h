#pragma once

class QObject;
class QString;

// Tells screen readers of a change that the control with the focus did not tell them itself,
// such as another member shown by a shortcut typed in a box, or a number that a box held in
// its range: they speak only what the focused control tells them, and an announcement.
namespace Announcement {

// Tells `text` from `source`'s window once the change under way has been told by its own
// controls, so that the telling comes last and no reader cuts it short with theirs. Qt 6.8
// and later send it as an announcement; before 6.8 Qt has no such event, and a notification
// of the window's own, which readers speak as it shows, carries it instead. Nothing is sent
// while no tool listens.
void tell(QObject *source, const QString &text);

} // namespace Announcement
