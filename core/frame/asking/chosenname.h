#pragma once

#include <QString>

// Names that reach the program as text, from the open dialog or a drop. Qt reads a file
// name that is not valid UTF-8 with U+FFFD in place of each bad byte, so such a text names
// another file, or none, and two names can read as one.
namespace ChosenName {

// Whether the text names the very file that was chosen: true where it holds no U+FFFD, or
// where every part that holds one is the only name in its folder that reads so and is itself
// spelt with U+FFFD. A path of which nothing reads so is passed on, for the load to report.
bool namesOneFile(const QString &path);

} // namespace ChosenName
