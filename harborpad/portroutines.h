#pragma once

#include "fieldclash.h"
#include "fileoutcome.h"
#include "porttable.h"
#include "savecheck.h"

#include <QByteArray>

// The port program's load and save routines. `asLoaded` holds the ports as the file held
// them at the last load or save.
namespace Process {

// What a port routine did, and whether the table now holds the file's ports: after each
// routine that read them, the window selects and shows port 1.
struct PortsOutcome
{
    FileOutcome outcome;
    bool readFile = false;
};

PortsOutcome LoadPorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded);

// Writes the table, names with NUL padding, and reads it back. Each field that another
// program changed on disk since `asLoaded`, and the window did not, keeps the disk's value
// (tableroutines.h). With SaveCheck::AgainstLoad, a field changed on both sides leaves the
// file as it is, gives ChangedOnDisk and is named in `clashes`.
PortsOutcome SavePorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                       SaveCheck check, FieldClashes *clashes = nullptr);

} // namespace Process
