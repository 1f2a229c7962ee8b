#include "windowsystemstart.h"

#include <QList>
#include <QMutex>
#include <QMutexLocker>

#include <cstdio>
#include <cstdlib>

using namespace Qt::StringLiterals;

namespace WindowSystemStart {
namespace {

// A message that Qt reported while the application was being built, held until it is known
// whether the application stands.
struct HeldMessage
{
    QtMsgType type;
    QByteArray category;
    QByteArray file;
    QByteArray function;
    int line;
    QString text;
};

// Qt's threads may report while the application is built, too.
QMutex heldLock;
QList<HeldMessage> held;
QString heldFor;

// Where no variable names a display, there is none to reach: Qt's own words then name an
// empty display. Otherwise its first word about the platform says why the named one failed.
QString failureLine()
{
    const bool named = !qEnvironmentVariableIsEmpty("DISPLAY") ||
                       !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY") ||
                       !qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM");
    if (!named)
        return heldFor + u": there is no display to show the window on: start it in a desktop "
                         "session.\n"_s;
    QString reason;
    for (const HeldMessage &message : std::as_const(held)) {
        if (message.category.startsWith("qt.qpa")) {
            reason = message.text.trimmed();
            break;
        }
    }
    return heldFor + u": the display could not be reached"_s +
           (reason.isEmpty() ? QString() : u" (the system says: "_s + reason + u')') +
           u": start it in a desktop session.\n"_s;
}

void hold(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker locker(&heldLock);
    if (type == QtFatalMsg) {
        std::fputs(qPrintable(failureLine()), stderr);
        // Nothing of the half-built application is left to tidy: Qt would abort here.
        std::_Exit(NoDisplayStatus);
    }
    held.append({type, QByteArray(context.category), QByteArray(context.file),
                 QByteArray(context.function), context.line, text});
}

} // namespace

std::unique_ptr<QApplication> application(int &argc, char *argv[], const QString &program)
{
    heldFor = program;
    const QtMessageHandler previous = qInstallMessageHandler(hold);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previous);
    const QMutexLocker locker(&heldLock);
    for (const HeldMessage &message : std::as_const(held)) {
        const QMessageLogContext context(message.file.constData(), message.line,
                                         message.function.constData(),
                                         message.category.constData());
        previous(message.type, context, message.text);
    }
    held.clear();
    return app;
}

} // namespace WindowSystemStart
