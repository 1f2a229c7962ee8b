#include "portroutines.h"

#include "tableroutines.h"

namespace Process {

FileOutcome LoadPorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                      const std::function<void()> &selectPortOne)
{
    const FileOutcome outcome = TableRoutines::load(nativePath, table, asLoaded);
    if (outcome.isDone() && selectPortOne)
        selectPortOne();
    return outcome;
}

FileOutcome SavePorts(const QByteArray &nativePath, PortTable &table, PortTable &asLoaded,
                      SaveCheck check, const std::function<void()> &selectPortOne,
                      FieldClashes *clashes)
{
    // Showing a port changes none of its values, so what the window changed is what differs
    // from the load.
    const FileOutcome outcome =
        TableRoutines::save(nativePath, table, asLoaded, check, nullptr, clashes);
    const bool reread =
        outcome.isDone() || outcome.status() == FileOutcome::Status::SavedUnconfirmed;
    if (reread && selectPortOne)
        selectPortOne();
    return outcome;
}

} // namespace Process
