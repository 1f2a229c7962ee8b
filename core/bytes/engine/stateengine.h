#pragma once

#include "statefile.h"
#include "stateprimitives.h"

#include <span>

// Every decision of a load and a save, once, over the primitives that each system gives
// (stateprimitives.h): the load rule, the check against the load, the choice of route, the
// in-place plan with its old bytes, the copy with its patches, the retries when another
// writer intervened, and the outcome of each step. The save is StateFile::writePatches itself
// (statesave.cpp); the load below serves StateFile's reads. Both take the system's own
// primitives, or in the contract test primitives that keep the file in memory.
namespace StateEngine {

// Where one span of the file goes.
struct Target
{
    qint64 offset = 0;
    std::span<char> into;
};

// Fills each target from the file, zeros past its end, in as few reads as nearby spans allow.
// Where `reading` is a load, notes a file that does not begin with the signature and one that
// the system would refuse to write; the outcome carries the file's length.
FileOutcome load(StatePrimitives &system, const QByteArray &path, std::span<const Target> targets,
                 StateFile::Reading reading);

} // namespace StateEngine
