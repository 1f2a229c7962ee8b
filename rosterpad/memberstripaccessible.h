#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// How accessibility tools see the member strip: a page tab list whose tabs are named by their
// captions, described by the member they hold, and selected by their press action.
namespace MemberStripAccessible {

// The factory for QAccessible::installFactory: the strip's interface, or none for any other
// object.
QAccessibleInterface *factory(const QString &className, QObject *object);

} // namespace MemberStripAccessible
