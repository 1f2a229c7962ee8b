#pragma once

#include <QByteArray>
#include <QByteArrayView>

// States as the tests of every layer make them, so that no not-a-state note stands in the way.
namespace TestSupport {

// The bytes of a state: the signature that every state begins with, then `rest`.
QByteArray asState(QByteArrayView rest);
// A state of random bytes for the seed, the signature at its start; a field lies only far
// beyond it.
QByteArray stateBytes(qsizetype size, quint32 seed);

} // namespace TestSupport
