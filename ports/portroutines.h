#pragma once

#include "fileoutcome.h"
#include "porttable.h"

#include <QString>

#include <functional>

// The port program's load and save routines. Each asks the window, through `selectPortOne`,
// to select and show port 1 once the table holds the file's ports; without a window it is
// left empty.
namespace Process {

FileOutcome LoadPorts(const QString &path, PortTable &table,
                      const std::function<void()> &selectPortOne = {});

// Writes the table, names with NUL padding, and reads it back.
FileOutcome SavePorts(const QString &path, PortTable &table,
                      const std::function<void()> &selectPortOne = {});

} // namespace Process
