#include "savesteps.h"
#include "stateengine.h"
#include "stateretry.h"

namespace SaveSteps {

bool unchanged(const FileLook &before, const FileLook &now, bool renamedSince)
{
    return before.identity == now.identity && before.size == now.size &&
           before.written == now.written && (renamedSince || before.changed == now.changed) &&
           now.links > 0;
}

FileOutcome failedWith(const Fault &fault)
{
    return FileOutcome::failed(fault.problem, fault.reason);
}

Replacement::Next nextAfter(const Fault &fault)
{
    switch (fault.fact) {
    case Fault::Fact::NoNewFile:
    case Fault::Fact::NotKept:
    case Fault::Fact::NotReplaced:
    // A program that still holds the state after a moment would go on writing into the old
    // file once a copy took its name.
    case Fault::Fact::Held:
        return Replacement::Next::InPlace;
    case Fault::Fact::NameLost:
        return Replacement::Next::Again;
    case Fault::Fact::None:
    case Fault::Fact::Failed:
    case Fault::Fact::Busy:
    case Fault::Fact::NameVacant:
        break;
    }
    return Replacement::Next::Finished;
}

} // namespace SaveSteps

namespace StateEngine {
namespace {

using namespace SaveSteps;

// Saves that find another file under the state's name start over this many times at most. A
// state that another program writes or opens meanwhile never starts a save over: its patches go
// in place.
constexpr int Attempts = 5;

// The file's bytes now at each patch's span, zeros past its end.
Fault currentBytes(OpenedFile &state, qint64 size, const QList<FilePatch> &patches,
                   QList<QByteArray> *now)
{
    for (const FilePatch &patch : patches) {
        QByteArray bytes(patch.bytes.size(), '\0');
        const qint64 within = std::clamp<qint64>(size - patch.offset, 0, bytes.size());
        qint64 got = 0;
        if (within > 0)
            if (Fault fault = state.read(patch.offset, {bytes.data(), size_t(within)}, &got))
                return fault;
        now->append(bytes);
    }
    return {};
}

// Opens and locks the state, and looks at it again now that no save of ours changes it.
Fault openLocked(StatePrimitives &system, const QByteArray &path,
                 std::unique_ptr<OpenedState> *state, FileLook *look)
{
    FileLook named;
    if (Fault fault = StateRetry::whileHeldBack([&] { return system.openForWriting(path, state); }))
        return fault;
    if (Fault fault = (*state)->lock();
        fault || (fault = (*state)->look(look)) || (fault = system.lookAtName(path, &named)))
        return fault;
    return named.identity == look->identity && look->links > 0 ? Fault()
                                                               : Fault::of(Fault::Fact::NameLost);
}

// What the save writes: the patches as given, or as `reconcile` makes them of the bytes that
// the state holds now; ChangedOnDisk where it refuses.
FileOutcome planned(OpenedFile &state, qint64 size, const QList<FilePatch> &patches,
                    const StateFile::Reconcile &reconcile, QList<FilePatch> *toWrite)
{
    *toWrite = patches;
    if (!reconcile)
        return FileOutcome::done();
    QList<QByteArray> now;
    if (Fault fault = currentBytes(state, size, patches, &now))
        return failedWith(fault);
    std::optional<QList<FilePatch>> reconciled = reconcile(now);
    if (!reconciled)
        return FileOutcome::changedOnDisk();
    *toWrite = std::move(*reconciled);
    return FileOutcome::done();
}

// The copy gave way to another program that opened or wrote the state: the patches go in place,
// planned anew over what that program left.
FileOutcome inPlaceAfterAll(OpenedFile &state, const QList<FilePatch> &patches,
                            const StateFile::Reconcile &reconcile)
{
    FileLook look;
    QList<FilePatch> toWrite;
    if (Fault fault = state.look(&look))
        return failedWith(fault);
    if (FileOutcome plan = planned(state, look.size, patches, reconcile, &toWrite); !plan.isDone())
        return plan;
    return writeInPlace(state, look, toWrite);
}

} // namespace
} // namespace StateEngine

namespace StateFile {

using namespace StateEngine;

FileOutcome writePatches(const QByteArray &path, const QList<FilePatch> &patches,
                         const Reconcile &reconcile, StatePrimitives &system)
{
    for (int attempt = 0; attempt < Attempts; ++attempt) {
        std::unique_ptr<OpenedState> state;
        FileLook look;
        if (Fault fault = openLocked(system, path, &state, &look)) {
            if (nextAfter(fault) == Replacement::Next::Again)
                continue;
            return failedWith(fault);
        }
        QList<FilePatch> toWrite;
        if (FileOutcome plan = planned(*state, look.size, patches, reconcile, &toWrite);
            !plan.isDone())
            return plan;

        // Leftover copies of killed saves go on either route, before this save makes its own.
        state->removeLeftoverCopies();
        // A file with other names keeps them only if it keeps its identity; a program that
        // holds the state open would go on writing into the old file.
        if (look.links > 1 || state->heldElsewhere())
            return writeInPlace(*state, look, toWrite);
        std::unique_ptr<HiddenCopy> copy;
        if (Fault fault = state->createCopy(&copy)) {
            switch (nextAfter(fault)) {
            case Replacement::Next::Again:
                continue;
            case Replacement::Next::InPlace:
                return writeInPlace(*state, look, toWrite);
            case Replacement::Next::Finished:
                return failedWith(fault);
            }
        }
        const Replacement replaced = replaceByCopy(system, path, *state, look, *copy, toWrite);
        switch (replaced.next) {
        case Replacement::Next::Finished:
            return replaced.outcome;
        case Replacement::Next::InPlace:
            // The copy that gave way is gone from the folder; a failing close of it still tells
            // of a disk that may lose the in-place writes too, before any of them is made.
            if (Fault fault = copy->file().close())
                return failedWith(fault);
            copy.reset();
            return inPlaceAfterAll(*state, patches, reconcile);
        case Replacement::Next::Again:
            continue;
        }
    }
    return FileOutcome::failed(FileOutcome::Problem::Changed, {});
}

} // namespace StateFile
