#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The names of the hidden copies that a save makes beside a state, and how a later save knows
// the ones that a killed save left. A copy's name holds the state's whole name, so that the
// copies of one state are never taken for those of another in the same folder.
namespace LeftoverCopies {

// A hidden name beside the state that no letter case of the open dialog's *.zs* matches: the
// state's dots become dashes, a dash keeps a leading "zs" from following the first dot, and
// `random`'s low 24 bits make six lowercase hexadecimal digits.
QByteArray copyName(QByteArrayView stateName, quint32 random);

// Whether `entry` is a name that copyName() gives for `stateName`.
bool isCopyOf(QByteArrayView entry, QByteArrayView stateName);

} // namespace LeftoverCopies
