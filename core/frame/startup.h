#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class EditorFrame;

// How a program starts: its command line, its window and the state the command line names.
namespace Startup {

// What a command line asks for.
struct Request
{
    enum class Action { Open, Help, Version, Misuse };
    Action action = Action::Open;
    QString file;   // the state to open, as an absolute path; empty for none
    QString output; // the help, the version or the complaint with the usage line
};

// Reads arguments, the program's name first.
Request parse(const QStringList &arguments);

// Sets what every editor's application holds before its window is built: the font of the
// controls. Tests that build windows of their own call it too.
void setUpApplication();

// Shows the window, then opens file in it as Load would. An empty file opens nothing.
void start(EditorFrame &window, const QString &file);

// The whole of a program's main().
int run(int argc, char *argv[], const std::function<std::unique_ptr<EditorFrame>()> &makeWindow);

} // namespace Startup
