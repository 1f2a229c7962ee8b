#pragma once

#include "porttable.h"
#include "statefixtures.h"

#include <QByteArray>

// A state whose ports are named "Port 1" to "Port 130", none found or, with `everyThirdFound`,
// ports 1, 4, 7… found; every other byte is random for the seed.
inline QByteArray numberedPortState(quint32 seed, bool everyThirdFound = false)
{
    QByteArray bytes = TestSupport::stateBytes(PortTable::End + 200, seed);
    for (int port = 1; port <= PortTable::Count; ++port) {
        bytes.replace(PortTable::offsetOf(port), 13,
                      QByteArray("Port " + QByteArray::number(port)).leftJustified(13, '\0'));
        bytes[PortTable::offsetOf(port) + 17] = everyThirdFound && port % 3 == 1 ? '\x16' : '\0';
    }
    return bytes;
}

// Every third port found, and port 5 with the odd mark 5, which a found box shows as not found.
inline QByteArray markedPortState()
{
    QByteArray bytes = numberedPortState(51, true);
    bytes[PortTable::offsetOf(5) + 17] = 5;
    return bytes;
}
