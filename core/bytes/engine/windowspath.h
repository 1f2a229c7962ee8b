#pragma once

#include <QString>
#include <QStringList>

// Windows path forms as text alone, so that their rules are tested on every system; the
// Windows route feeds them what the system's own calls give.
namespace WindowsPath {

// The `\\?\` form of a full path (one with a drive, or a UNC path), which lifts the limit of
// 260 characters and passes the name to the file system as it is. `full` must already be
// absolute, with no "." or ".." parts, as GetFullPathNameW gives it. Paths in that form
// already, device paths and anything that is not full come back unchanged.
QString extended(const QString &full);

// Whether `path` is full already: a drive with its root, or a UNC path.
bool isFull(const QString &path);

// The hidden name of copy `slot` of the state `stateName` (see leftovercopies.h), from the
// state's name as Windows compares names, so that the open dialog's *.zs* never offers it in
// any letter case. `ending` tells the copy (".tmp") from the old state's backup (".old").
QString hiddenCopyName(const QString &stateName, int slot, const QString &ending);

// Where Windows redirects the writes of an old 32-bit program to a file under one of
// `protectedFolders` (the Program Files folders): the same path below the player's
// `localAppData`\VirtualStore. Empty where `full` lies under none of them.
QString virtualStoreOf(const QString &full, const QStringList &protectedFolders,
                       const QString &localAppData);

} // namespace WindowsPath
