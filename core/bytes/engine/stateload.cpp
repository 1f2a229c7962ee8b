#include "stateengine.h"
#include "stateretry.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <cstring>

namespace StateEngine {
namespace {

// Spans this close together are read in one call: a read call costs about as much as copying
// 16 KiB more from the file cache, so the signature is read with the fields that lie near the
// start of the file, and nearby fields together.
constexpr qint64 NearBytes = 16 * 1024;

// A load reads a few fields, so its targets and the run that joins them stay on the stack.
using Targets = QVarLengthArray<Target, 16>;
using Run = QVarLengthArray<char, 2 * NearBytes>;

// Fills `into` from `offset` of a file of `size` bytes, zeros past its end.
Fault readInto(OpenedFile &file, qint64 size, qint64 offset, std::span<char> into)
{
    const qint64 within = std::clamp<qint64>(size - offset, 0, qint64(into.size()));
    qint64 got = 0;
    if (within > 0) {
        if (Fault fault = file.read(offset, into.first(size_t(within)), &got))
            return fault;
    }
    std::memset(into.data() + got, 0, into.size() - size_t(got));
    return {};
}

qint64 endOf(const Target &target)
{
    return target.offset + qint64(target.into.size());
}

// Reads the targets, sorted by offset, as runs of nearby spans.
Fault readSorted(OpenedFile &file, qint64 size, std::span<const Target> targets)
{
    Run run;
    for (size_t first = 0; first < targets.size();) {
        qint64 to = endOf(targets[first]);
        size_t last = first + 1;
        for (; last < targets.size() && targets[last].offset <= to + NearBytes; ++last)
            to = std::max(to, endOf(targets[last]));
        const qint64 from = targets[first].offset;
        if (last == first + 1) {
            if (Fault fault = readInto(file, size, from, targets[first].into))
                return fault;
        } else {
            run.resize(to - from);
            if (Fault fault = readInto(file, size, from, {run.data(), size_t(run.size())}))
                return fault;
            for (size_t i = first; i < last; ++i)
                std::memcpy(targets[i].into.data(), run.constData() + (targets[i].offset - from),
                            targets[i].into.size());
        }
        first = last;
    }
    return {};
}

class TargetReader final : public StateReader
{
public:
    explicit TargetReader(std::span<const Target> sorted) : m_sorted(sorted) {}

    Fault readFrom(OpenedFile &file, qint64 size) override
    {
        m_size = size;
        return readSorted(file, size, m_sorted);
    }
    qint64 size() const { return m_size; }

private:
    std::span<const Target> m_sorted;
    qint64 m_size = 0;
};

// At load, a failure that the system gives no name of its own is an unreadable file.
FileOutcome loadFailure(const Fault &fault)
{
    return FileOutcome::failed(fault.problem == FileOutcome::Problem::Other
                                   ? FileOutcome::Problem::Unreadable
                                   : fault.problem,
                               fault.reason);
}

} // namespace

FileOutcome load(StatePrimitives &system, const QByteArray &path, std::span<const Target> targets,
                 StateFile::Reading reading)
{
    std::array<char, StateFile::Signature.size()> head{};
    const bool asLoad = reading == StateFile::Reading::Load;
    Targets sorted;
    if (asLoad)
        sorted.append({0, head});
    sorted.append(targets.data(), qsizetype(targets.size()));
    std::sort(sorted.begin(), sorted.end(),
              [](const Target &a, const Target &b) { return a.offset < b.offset; });
    TargetReader reader({sorted.data(), size_t(sorted.size())});
    QString writeRefusal;
    // A name that holds no file is told at once: a player who chose a file that is gone hears
    // so without a wait, and another editor's save seldom meets a load in its renames.
    if (Fault fault =
            StateRetry::whileHeldBack([&] { return system.readState(path, reader, &writeRefusal); },
                                      {Fault::Fact::Busy, Fault::Fact::Held}))
        return loadFailure(fault);
    FileOutcome outcome = FileOutcome::done().withLength(reader.size());
    if (!asLoad)
        return outcome;
    if (!writeRefusal.isEmpty())
        outcome = outcome.withWriteProtectedNote(writeRefusal);
    if (reader.size() < qint64(head.size()) ||
        QByteArrayView(head.data(), head.size()) != StateFile::Signature)
        outcome = outcome.withNotAStateNote();
    return outcome;
}

} // namespace StateEngine
