#pragma once

#include "partytable.h"
#include "statefixtures.h"

#include <QByteArray>

// A state whose members have plain names ("Ana", "Member1" to "Member120") and values within
// their ranges, so that showing a member changes nothing; every other byte is random for the
// seed.
inline QByteArray plainPartyState(quint32 seed = 21)
{
    QByteArray bytes = TestSupport::stateBytes(PartyTable::End + 100, seed);
    for (int member = 1; member <= PartyTable::Count; ++member) {
        const qint64 r = PartyTable::offsetOf(member);
        bytes.replace(r, 13, QByteArrayView("Ana\0\0\0\0\0\0\0\0\0\0", 13));
        bytes.replace(r + 13, 13,
                      QByteArray("Member" + QByteArray::number(member)).leftJustified(13, '\0'));
        for (qint64 at = 28; at <= 37; ++at)
            bytes[r + at] = static_cast<char>(member % 100);
        bytes.replace(r + 38, 4, "\x10\x00\x20\x00", 4);
        bytes[r + 48] = 7;
    }
    return bytes;
}
