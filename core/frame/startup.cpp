#include "startup.h"

#include "editorframe.h"
#include "fonts.h"
#include "statepath.h"
#include "version.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <vector>

#ifdef Q_OS_UNIX
#include <unistd.h>
#endif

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

// The bytes of an absolute path for a path given on the command line. The working folder's
// own name may not survive text either, so on Unix it comes from the system as bytes.
QByteArray absoluteNative(const QByteArray &given)
{
    if (QDir::isAbsolutePath(StatePath::toText(given)))
        return given;
#ifdef Q_OS_UNIX
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return StatePath::fromText(QDir::current().absoluteFilePath(StatePath::toText(given)));
        buffer.resize(buffer.size() * 2);
    }
    QByteArray folder(buffer.data());
#else
    QByteArray folder = StatePath::fromText(QDir::currentPath());
#endif
    if (!folder.endsWith('/'))
        folder += '/';
    return folder + given;
}

} // namespace

Request parse(const QStringList &arguments, const QList<QByteArray> &nativeArguments)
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
        const QString given = parser.positionalArguments().constFirst();
        request.file = QDir::current().absoluteFilePath(given);
        request.nativeFile = StatePath::fromText(request.file);
        // The file is the last argument that reads as it: options come before it or are
        // refused, and one after "--" reads as itself.
        const qsizetype at = arguments.lastIndexOf(given);
        if (nativeArguments.size() == arguments.size() && at > 0)
            request.nativeFile = absoluteNative(nativeArguments.at(at));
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
    // Qt has taken its own options out of argv too, which keeps the bytes that the system
    // passed, whatever their encoding.
    QList<QByteArray> native;
#ifdef Q_OS_WIN
    // Windows hands argv over in the ANSI code page, which may lack the name's letters; Qt's
    // arguments come from the wide command line, which holds every name.
    for (const QString &argument : QCoreApplication::arguments())
        native.append(StatePath::fromText(argument));
#else
    for (int i = 0; i < argc; ++i)
        native.append(QByteArray(argv[i]));
#endif
    const Request request = parse(QCoreApplication::arguments(), native);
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
    start(*window, request.nativeFile);
    return app.exec();
}

} // namespace Startup
