#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

// The names of the hidden copies that a save makes beside a state. A copy's name stands for its
// state's whole name and for no other's, so that a save never takes another state's copy for
// a leftover of its own, and no letter case of the open dialog's *.zs* matches it.
namespace LeftoverCopies {

// How many hidden names a state has for its copies: one for the save that holds its lock, and
// the rest for saves of files that had the state's name before, which may still hold theirs.
inline constexpr int Slots = 8;

// The part of a copy's name that stands for the state, one-to-one: dots become dashes, a dash
// becomes "%m", a "%" becomes "%%", and a first "z" or "Z" follows a "%", so that no dot in the
// name is followed by "zs". A name whose mark would pass 200 bytes keeps its first part and
// adds "%h" and a digest of the whole name, within the 255 bytes of one name.
QByteArray stateMark(QByteArrayView stateName);

// The state's name as Windows compares names, in UTF-8: each letter in one case, since two
// names that differ only by case are one file there. Trailing dots and spaces stay: the
// engine passes names to the system as they are.
QByteArray windowsName(const QString &stateName);

// The hidden name of copy `slot` (0 to Slots - 1) of the state `stateName`; on Windows the
// old contents that a replacement puts aside end in ".old" instead.
QByteArray copyName(QByteArrayView stateName, int slot, QByteArrayView ending = ".tmp");

} // namespace LeftoverCopies
