/*
 * Runs the shared table routines and adds to their outcome whether the table now holds the file's
 * ports.
 */
#include "portroutines.h"

#include "tableroutines.h"

namespace Process {

PortsOutcome LoadPorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded)
{
    const FileOutcome outcome = TableRoutines::load(nativePath, table, asLoaded);
    return {outcome, outcome.isDone()};
}

PortsOutcome SavePorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                       SaveCheck check)
{
    const FileOutcome outcome = TableRoutines::save(nativePath, table, asLoaded, check);
    // SavedUnconfirmed sets readFile too, so the window shows port 1 then as well.
    return {outcome, outcome.isDone() || outcome.status() == FileOutcome::Status::SavedUnconfirmed};
}

} // namespace Process
