/*
 * Asks the player, through the message sink, which of two paths to load; both stay native bytes
 * and become text only for the question, so the result is one of the two passed in.
 */
#include "virtualstoreoffer.h"

#include "messagesink.h"
#include "statepath.h"

#include <QCoreApplication>
#include <QDir>

namespace VirtualStoreOffer {
namespace {

QString tr(const char *text)
{
    return QCoreApplication::translate("VirtualStoreOffer", text);
}

// Curly quotes are the marks by which PathBreaks::laidOut() finds a path in a message.
QString quoted(const QByteArray &nativePath)
{
    return u'\u201c' + QDir::toNativeSeparators(StatePath::toText(nativePath)) + u'\u201d';
}

} // namespace

QByteArray stateToLoad(QWidget *parent, MessageSink *sink, const QByteArray &chosen,
                       const QByteArray &copy)
{
    if (copy.isEmpty())
        return chosen;
    // One arg() call fills both places at once, so a "%2" inside the chosen path stays as it is.
    const QString text =
        tr("Windows keeps what an older emulator saves to %1 in a copy of its own, %2, and "
           "gives that emulator the copy in its place, so the copy may be the newer state. "
           "Open the copy instead?")
            .arg(quoted(chosen), quoted(copy));
    return sink->offerInstead(parent, tr("Load"), text, tr("Open the copy"),
                              tr("Open the &chosen file"))
               ? copy
               : chosen;
}

} // namespace VirtualStoreOffer
