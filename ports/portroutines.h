#pragma once

#include "fieldclash.h"
#include "fileoutcome.h"
#include "porttable.h"
#include "savecheck.h"

#include <QByteArray>

#include <functional>

// The port program's load and save routines. Each asks the window, through `selectPortOne`,
// to select and show port 1 once the table holds the file's ports; without a window it is
// left empty. `asLoaded` holds the ports as the file held them at the last load or save.
namespace Process {

FileOutcome LoadPorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                      const std::function<void()> &selectPortOne = {});

// Writes the table, names with NUL padding, and reads it back. Each field that another
// program changed on disk since `asLoaded`, and the window did not, keeps the disk's value
// (tableroutines.h). With SaveCheck::AgainstLoad, a field changed on both sides leaves the
// file as it is, gives ChangedOnDisk and is named in `clashes`.
FileOutcome SavePorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                      SaveCheck check, const std::function<void()> &selectPortOne = {},
                      FieldClashes *clashes = nullptr);

} // namespace Process
