#include "savesteps.h"
#include "stateretry.h"

#include <QScopeGuard>

#include <algorithm>
#include <cstring>

namespace SaveSteps {
namespace {

using Range = std::pair<qint64, qint64>;
using Next = Replacement::Next;

constexpr qint64 BlockSize = 1 << 20;

// Sorts the ranges and merges those that touch or overlap; empty ones go.
QList<Range> merged(QList<Range> ranges)
{
    std::sort(ranges.begin(), ranges.end());
    QList<Range> runs;
    for (const Range &r : ranges) {
        if (r.second <= r.first)
            continue;
        if (!runs.isEmpty() && r.first <= runs.last().second)
            runs.last().second = std::max(runs.last().second, r.second);
        else
            runs.append(r);
    }
    return runs;
}

// Copies where the state holds data and where the patches lie, block by block, so that a
// state of any size needs little memory and its holes stay holes; the patches are put in.
Fault copyWithPatches(OpenedFile &state, qint64 size, OpenedFile &copy,
                      const QList<FilePatch> &patches, bool *shrank)
{
    QList<Range> ranges;
    if (Fault fault = state.dataRanges(size, &ranges))
        return fault;
    for (const FilePatch &patch : patches)
        ranges.append({patch.offset, patch.offset + patch.bytes.size()});
    const qint64 end = std::max(size, StateFile::endOf(patches));
    qint64 written = 0;
    QByteArray block;
    for (const Range &run : merged(ranges)) {
        for (qint64 at = run.first; at < run.second; at += BlockSize) {
            block.resize(std::min(run.second, at + BlockSize) - at);
            const qint64 within = std::clamp<qint64>(size - at, 0, block.size());
            qint64 got = 0;
            if (within > 0) {
                if (Fault fault = state.read(at, {block.data(), size_t(within)}, &got))
                    return fault;
                // The state shrank under the copy: another program truncated it, and its
                // patches go in place over what that program left.
                if (got < within) {
                    *shrank = true;
                    return {};
                }
            }
            std::memset(block.data() + got, 0, size_t(block.size() - got));
            StateFile::applyPatches(block, at, patches);
            if (Fault fault = copy.write(at, block))
                return fault;
            written = at + block.size();
        }
    }
    return written < end ? copy.resize(end) : Fault();
}

Replacement after(const Fault &fault)
{
    const Next next = nextAfter(fault);
    return {next, next == Next::Finished ? failedWith(fault) : FileOutcome::done()};
}

// The state, as open and by its name, still as `look` saw it?
bool stillAsLooked(StatePrimitives &system, const QByteArray &path, OpenedFile &state,
                   const FileLook &look, bool renamedSince = false)
{
    FileLook now, named;
    return !state.look(&now) && unchanged(look, now, renamedSince) &&
           (renamedSince || (!system.lookAtName(path, &named) && named.identity == look.identity));
}

// Whether the state's name still holds the file that `look` saw, whatever was written to it.
bool stillNamed(StatePrimitives &system, const QByteArray &path, const FileLook &look)
{
    FileLook named;
    return !system.lookAtName(path, &named) && named.identity == look.identity;
}

// The old file goes; one that another program holds past a moment goes with the leftovers of
// a later save, and the new contents are in place all the same.
Fault removedOld(HiddenCopy &copy)
{
    const Fault fault = StateRetry::whileHeldBack([&] { return copy.removeOld(); });
    return fault.fact == Fault::Fact::Held ? Fault() : fault;
}

} // namespace

Replacement replaceByCopy(StatePrimitives &system, const QByteArray &path, OpenedState &state,
                          const FileLook &look, HiddenCopy &copy, const QList<FilePatch> &patches)
{
    bool placed = false;
    const auto discard = qScopeGuard([&] {
        if (!placed)
            copy.discard();
    });
    Fault fault;
    bool shrank = false;
    if ((fault = copy.takeOwner()) ||
        (fault = copyWithPatches(state, look.size, copy.file(), patches, &shrank)))
        return after(fault);
    if (shrank)
        return {Next::InPlace, FileOutcome::done()};
    if ((fault = copy.keepMetadata()) || (fault = copy.file().sync()) || (fault = copy.name()))
        return after(fault);
    // A program that opened or wrote the state meanwhile gets its way at once: the patches go
    // in place, and only a state that lost its name starts the save over.
    if (state.heldElsewhere())
        return {Next::InPlace, FileOutcome::done()};
    if (!stillAsLooked(system, path, state, look))
        return {stillNamed(system, path, look) ? Next::InPlace : Next::Again, FileOutcome::done()};
    bool exchanged = false;
    if ((fault = StateRetry::whileHeldBack([&] { return copy.takePlace(&exchanged); })))
        return after(fault);
    placed = true;
    if (exchanged) {
        // Exchanged rather than renamed over, so that the name is known to have held the state
        // when the copy took it; if not, the exchange is undone.
        // A program that found the name before the exchange holds the old file: it gets its
        // name back, and the patches go in place.
        const bool opened = state.heldElsewhere();
        FileLook old;
        const bool replacedMeanwhile = copy.lookAtOld(&old) || old.identity != look.identity;
        if (replacedMeanwhile || !stillAsLooked(system, path, state, look, true) || opened) {
            if ((fault = copy.undoExchange())) {
                // The name holds the new contents, and the file that came in meanwhile keeps the
                // hidden name: nothing is lost, but the other program's file is not where it put
                // it.
                return {Next::Finished,
                        FileOutcome::failed(FileOutcome::Problem::Changed, fault.reason)};
            }
            placed = false;
            return {replacedMeanwhile ? Next::Again : Next::InPlace, FileOutcome::done()};
        }
    }

    // From here on the state's name holds the new contents: a failure leaves them unconfirmed.
    state.close();
    FileOutcome outcome = FileOutcome::done();
    for (Fault step : {copy.file().close(), removedOld(copy), copy.syncFolder()})
        if (step && outcome.isDone())
            outcome = FileOutcome::savedUnconfirmed(step.reason);
    return {Next::Finished, outcome};
}

} // namespace SaveSteps
