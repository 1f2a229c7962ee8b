#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// What the window frame asks of the system it runs on, one file for each system, chosen in
// CMake: how the command line and the working folder are spelt, the names in a folder as the
// system spells them, and the fonts that the programs carry.
namespace FrameSystem {

// A command line as text and as the system's bytes of each argument, the program's name first.
struct Arguments
{
    QStringList text;
    QList<QByteArray> native;
};

// The command line that started the program, read before the application exists: help,
// version and misuse are answered without one. argv is what main() was given.
Arguments commandLine(int argc, char *argv[]);

// The working folder as the system's bytes; empty where the system cannot say.
QByteArray workingFolder();

// The names in a folder as the system spells them, "." and ".." perhaps among them; none
// where it cannot be read.
QList<QByteArray> namesIn(const QString &folder);

// Makes the fonts that the programs carry beside them known to the application; where the
// system's own fonts serve, there are none.
void addCarriedFonts();

} // namespace FrameSystem
