#pragma once

#include <QByteArray>
#include <QList>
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
    QString file;          // the state to open, as an absolute path; empty for none
    QByteArray nativeFile; // the same path as the system's bytes, by which it is opened
    QString output;        // the help, the version or the complaint with the usage line
};

// Reads arguments, the program's name first. The help begins with the program's name and
// summary, what it edits, as its manual page does. `nativeArguments`, where given, are the
// same arguments as the system passed them, so that the file is named by its exact bytes.
Request parse(const QStringList &arguments, const QString &summary = QString(),
              const QList<QByteArray> &nativeArguments = {});

// Sets what every editor's application holds before its window is built: the font of the
// controls. Tests that build windows of their own call it too.
void setUpApplication();

// Shows the window, then opens the file of exactly these bytes in it as Load would. An
// empty path opens nothing.
void start(EditorFrame &window, const QByteArray &nativeFile);

// The whole of a program's main(); summary as for parse().
int run(int argc, char *argv[], const QString &summary,
        const std::function<std::unique_ptr<EditorFrame>()> &makeWindow);

} // namespace Startup
