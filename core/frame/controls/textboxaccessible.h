#pragma once

class QAccessibleInterface;
class QObject;
class QString;

// How accessibility tools see a line edit. Qt's own interface tells its text attributes as
// runs of no characters, which a reader that splits a line by those runs takes as cutting
// the last character off, and its search for the word at the end of the text never returns.
// This one gives the whole text as one run and answers every offset from 0 to the length
// for every boundary; in all else it does what Qt's does.
namespace TextBoxAccessible {

// Hands tools this interface for every line edit of the application from now on; once is
// enough, and later calls change nothing.
void install();

// The factory for QAccessible::installFactory: the box's interface, or none for any other
// object.
QAccessibleInterface *factory(const QString &className, QObject *object);

} // namespace TextBoxAccessible
