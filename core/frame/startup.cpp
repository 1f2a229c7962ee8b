#include "startup.h"

#include "editorframe.h"
#include "fonts.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cstdio>

namespace Startup {
namespace {

// Misuse of the command line ends the program with this status, as with other tools.
constexpr int MisuseStatus = 2;

QString usageLine(const QString &program)
{
    return QStringLiteral("Usage: %1 [--help] [--version] [FILE]\n").arg(program);
}

QString helpText(const QString &program)
{
    return usageLine(program) +
           QStringLiteral("Opens FILE, a save state (*.zs0 to *.zs9, *.zst), at start as if Load\n"
                          "had chosen it.\n"
                          "\n"
                          "Options:\n"
                          "  -h, --help     Show this help and exit.\n"
                          "  -v, --version  Show the version and exit.\n");
}

} // namespace

Request parse(const QStringList &arguments)
{
    const QString program =
        arguments.isEmpty() ? QString() : QFileInfo(arguments.constFirst()).fileName();
    QCommandLineParser parser;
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
        request.output = helpText(program);
    } else if (parser.isSet(version)) {
        request.action = Request::Action::Version;
        request.output = QStringLiteral("%1 %2\n").arg(program, QStringLiteral(CORVANTA_VERSION));
    } else if (parser.positionalArguments().size() > 1) {
        request.action = Request::Action::Misuse;
        request.output = QStringLiteral("%1: one file at most, not %2\n")
                             .arg(program)
                             .arg(parser.positionalArguments().size());
    } else if (!parser.positionalArguments().isEmpty()) {
        request.file = QDir::current().absoluteFilePath(parser.positionalArguments().constFirst());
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

void start(EditorFrame &window, const QString &file)
{
    window.show();
    if (!file.isEmpty())
        window.openState(file);
}

int run(int argc, char *argv[], const std::function<std::unique_ptr<EditorFrame>()> &makeWindow)
{
    // Help and version need no display: answer them before the application connects to one.
    QStringList raw;
    for (int i = 0; i < argc; ++i)
        raw.append(QString::fromLocal8Bit(argv[i]));
    const Request early = parse(raw);
    if (early.action == Request::Action::Help || early.action == Request::Action::Version) {
        std::fputs(qPrintable(early.output), stdout);
        return 0;
    }
    const bool mayHoldQtOptions =
        std::any_of(raw.cbegin() + std::min<qsizetype>(1, raw.size()), raw.cend(),
                    [](const QString &argument) { return argument.startsWith(u'-'); });
    if (early.action == Request::Action::Misuse && !mayHoldQtOptions) {
        std::fputs(qPrintable(early.output), stderr);
        return MisuseStatus;
    }

    // Qt takes its own options (-style, -platform, ...) out of the arguments; the rest are
    // the program's.
    QApplication app(argc, argv);
    QGuiApplication::setDesktopFileName(QStringLiteral("example.corvanta.") +
                                        QCoreApplication::applicationName());
    const Request request = parse(QCoreApplication::arguments());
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
    setUpApplication();
    const std::unique_ptr<EditorFrame> window = makeWindow();
    start(*window, request.file);
    return app.exec();
}

} // namespace Startup
