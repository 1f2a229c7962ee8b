#include "portroutines.h"

namespace Process {

FileOutcome LoadPorts(const QString &path, PortTable &table,
                      const std::function<void()> &selectPortOne)
{
    const FileOutcome outcome = table.load(path);
    if (outcome.isDone() && selectPortOne)
        selectPortOne();
    return outcome;
}

FileOutcome SavePorts(const QString &path, PortTable &table,
                      const std::function<void()> &selectPortOne)
{
    const FileOutcome outcome = table.save(path);
    if (outcome.isDone() && selectPortOne)
        selectPortOne();
    return outcome;
}

} // namespace Process
