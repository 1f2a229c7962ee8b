#pragma once

class QObject;
class QString;

// Tells screen readers of a change that the control with the focus did not make itself, such
// as another member shown by a shortcut typed in a box: they speak only what the focused
// control tells them, and an announcement.
namespace Announcement {

// Sends `text` as an announcement from `source`, where the Qt in use can; Qt before 6.8
// has no such event, and there this does nothing.
void tell(QObject *source, const QString &text);

} // namespace Announcement
