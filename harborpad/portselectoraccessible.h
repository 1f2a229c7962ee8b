#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// How accessibility tools see the port chooser: a scroll bar with its value, that also
// reads as the text of the port it has chosen.
namespace PortSelectorAccessible {

// The factory for QAccessible::installFactory: the chooser's interface, or none for any
// other object.
QAccessibleInterface *factory(const QString &className, QObject *object);

} // namespace PortSelectorAccessible
