#pragma once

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

// Writes the table, names with NUL padding, and reads it back. With SaveCheck::AgainstLoad,
// a file whose ports no longer show as `asLoaded` is left as it is: ChangedOnDisk.
PortsOutcome SavePorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                       SaveCheck check);

} // namespace Process
