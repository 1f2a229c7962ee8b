#pragma once

#include <QByteArray>

class MessageSink;
class QWidget;

// Windows redirects what a 32-bit program writes under Program Files to the player's
// VirtualStore, which a 64-bit editor does not see: the emulator's newer state may be there,
// and the file that the player chose an old one.
namespace VirtualStoreOffer {

// The state to load for `chosen`: `copy` where there is one and the player takes it from the
// offer, else `chosen`. An empty `copy` asks nothing.
QByteArray stateToLoad(QWidget *parent, MessageSink *sink, const QByteArray &chosen,
                       const QByteArray &copy);

} // namespace VirtualStoreOffer
