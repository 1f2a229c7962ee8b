#include "portroutines.h"

#include "tableroutines.h"

namespace Process {

PortsOutcome LoadPorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded)
{
    const FileOutcome outcome = TableRoutines::load(nativePath, table, asLoaded);
    return {outcome, outcome.isDone()};
}

PortsOutcome SavePorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                       SaveCheck check, FieldClashes *clashes)
{
    // Showing a port changes none of its values, so what the window changed is what differs
    // from the load.
    const FileOutcome outcome =
        TableRoutines::save(nativePath, table, asLoaded, check, nullptr, clashes);
    return {outcome, outcome.isDone() || outcome.status() == FileOutcome::Status::SavedUnconfirmed};
}

} // namespace Process
