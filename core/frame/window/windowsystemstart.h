#pragma once

#include <QApplication>
#include <QString>

#include <memory>

// The application of a program, which connects to the window system as it is built. Where
// none can be reached, Qt would abort with its own lines about platform plugins, which tell a
// player nothing they can do: the program says so in one line instead and ends with status 1.
namespace WindowSystemStart {

// The status a program ends with where no window system could be reached.
inline constexpr int NoDisplayStatus = 1;

// Builds the application for `program` (the name that the line begins with), or ends the
// program. What Qt reported while it was built is passed on once it stands.
std::unique_ptr<QApplication> application(int &argc, char *argv[], const QString &program);

} // namespace WindowSystemStart
