#include "startup.h"

#include "editorframe.h"
#include "fonts.h"
#include "framesystem.h"
#include "statepath.h"
#include "version.h"
#include "windowsystemstart.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Startup {
namespace {

// Misuse of the command line ends the program with this status, as with other tools.
constexpr int MisuseStatus = 2;

QString programName(const QStringList &arguments)
{
    return arguments.isEmpty() ? QString() : QFileInfo(arguments.constFirst()).fileName();
}

QString usageLine(const QString &program)
{
    return QStringLiteral("Usage: %1 [--help] [--version] [FILE]\n").arg(program);
}

QString helpText(const QString &program, const QString &summary)
{
    const QString opening = summary.isEmpty() ? QString() : program + u" - "_s + summary + u'\n';
    return opening + usageLine(program) +
           u"Opens FILE, a save state (*.zs0 to *.zs9, *.zst), at start as if Load\n"
           "had chosen it.\n"
           "\n"
           "Options:\n"
           "  -h, --help     Show this help and exit.\n"
           "  -v, --version  Show the version and exit.\n"_s;
}

// The options that QApplication takes for itself, as Qt documents them: known here as well,
// so that a command line is judged whole before the application connects to a display, which
// it cannot do without one.
void addQtOptions(QCommandLineParser &parser)
{
    const char *const withValue[] = {
        "style",         "stylesheet", "qmljsdebugger",   "platform",    "platformpluginpath",
        "platformtheme", "plugin",     "qwindowgeometry", "qwindowicon", "qwindowtitle",
        "session",       "display",    "geometry",        "dialogs",     "fontengine"};
    const char *const flags[] = {"widgetcount", "reverse"};
    for (const char *name : withValue) {
        QCommandLineOption option(QString::fromLatin1(name), QString(), u"value"_s);
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
    for (const char *name : flags) {
        QCommandLineOption option(QString::fromLatin1(name));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

// The bytes of an absolute path for a path given on the command line. The working folder's
// own name may not survive text either, so it comes from the system as bytes.
QByteArray absoluteNative(const QByteArray &given)
{
    if (QDir::isAbsolutePath(StatePath::toText(given)))
        return given;
    QByteArray folder = FrameSystem::workingFolder();
    if (folder.isEmpty())
        return StatePath::fromText(QDir::current().absoluteFilePath(StatePath::toText(given)));
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + given;
}

} // namespace

Request parse(const QStringList &arguments, const QString &summary,
              const QList<QByteArray> &nativeArguments)
{
    const QString program = programName(arguments);
    QCommandLineParser parser;
    // Qt's options begin with one dash, as -platform: read as words, not as runs of letters.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    addQtOptions(parser);
    const QCommandLineOption help(
        QStringList{QStringLiteral("h"), QStringLiteral("help"), QStringLiteral("?")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    parser.addOption(help);
    parser.addOption(version);
    parser.addPositionalArgument(QStringLiteral("FILE"), QString(), QStringLiteral("[FILE]"));

    Request request;
    if (!parser.parse(arguments)) {
        request.action = Request::Action::Misuse;
        request.output = QStringLiteral("%1: %2\n").arg(program, parser.errorText());
    } else if (parser.isSet(help)) {
        request.action = Request::Action::Help;
        request.output = helpText(program, summary);
    } else if (parser.isSet(version)) {
        request.action = Request::Action::Version;
        request.output = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(CORVANTA_VERSION));
    } else {
        // An empty argument names no file; taken as a path it would be the working folder.
        QStringList files = parser.positionalArguments();
        files.removeAll(QString());
        if (files.size() > 1) {
            request.action = Request::Action::Misuse;
            request.output =
                QStringLiteral("%1: one file at most, not %2\n").arg(program).arg(files.size());
        } else if (!files.isEmpty()) {
            const QString given = files.constFirst();
            request.file = QDir::current().absoluteFilePath(given);
            request.nativeFile = StatePath::fromText(request.file);
            // The file is the last argument that reads as it: options come before it or are
            // refused, and one after "--" reads as itself.
            const qsizetype at = arguments.lastIndexOf(given);
            if (nativeArguments.size() == arguments.size() && at > 0)
                request.nativeFile = absoluteNative(nativeArguments.at(at));
        }
    }
    if (request.action == Request::Action::Misuse)
        request.output += usageLine(program);
    return request;
}

void setUpApplication()
{
    // The application's font, not only the window's, so that no control lays out its text
    // in a font that the window never shows.
    QApplication::setFont(Fonts::arial(8.25));
}

void start(EditorFrame &window, const QByteArray &nativeFile)
{
    window.show();
    if (!nativeFile.isEmpty())
        window.openNativeState(nativeFile);
}

int run(int argc, char *argv[], const QString &summary,
        const std::function<std::unique_ptr<EditorFrame>()> &makeWindow)
{
    // The whole command line is read before the application starts: help, version and misuse
    // need no display.
    const FrameSystem::Arguments arguments = FrameSystem::commandLine(argc, argv);
    const Request request = parse(arguments.text, summary, arguments.native);
    switch (request.action) {
    case Request::Action::Open:
        break;
    case Request::Action::Misuse:
        std::fputs(qPrintable(request.output), stderr);
        return MisuseStatus;
    case Request::Action::Help:
    case Request::Action::Version:
        std::fputs(qPrintable(request.output), stdout);
        return 0;
    }

    const std::unique_ptr<QApplication> app =
        WindowSystemStart::application(argc, argv, programName(arguments.text));
    QGuiApplication::setDesktopFileName(QStringLiteral("example.corvanta.") +
                                        QCoreApplication::applicationName());
    setUpApplication();
    const std::unique_ptr<EditorFrame> window = makeWindow();
    start(*window, request.nativeFile);
    return app->exec();
}

} // namespace Startup
