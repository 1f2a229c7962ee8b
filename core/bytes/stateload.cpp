#include "stateengine.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <numeric>

namespace StateEngine {
namespace {

// Spans this close together are read in one call: a call costs about as much as copying a
// page more from the cache.
constexpr qint64 NearBytes = 4096;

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

// Reads the targets, sorted by offset, as runs of nearby spans.
Fault readTargets(OpenedFile &file, qint64 size, QList<Target> targets)
{
    std::sort(targets.begin(), targets.end(),
              [](const Target &a, const Target &b) { return a.offset < b.offset; });
    QByteArray run;
    for (qsizetype first = 0; first < targets.size();) {
        const auto endOf = [&](qsizetype i) {
            return targets.at(i).offset + qint64(targets.at(i).into.size());
        };
        qint64 to = endOf(first);
        qsizetype last = first + 1;
        for (; last < targets.size() && targets.at(last).offset <= to + NearBytes; ++last)
            to = std::max(to, endOf(last));
        const qint64 from = targets.at(first).offset;
        if (last == first + 1) {
            if (Fault fault = readInto(file, size, from, targets.at(first).into))
                return fault;
        } else {
            run.resize(to - from);
            if (Fault fault = readInto(file, size, from, {run.data(), size_t(run.size())}))
                return fault;
            for (qsizetype i = first; i < last; ++i)
                std::memcpy(targets.at(i).into.data(),
                            run.constData() + (targets.at(i).offset - from),
                            targets.at(i).into.size());
        }
        first = last;
    }
    return {};
}

// At load, a failure that the system gives no name of its own is an unreadable file.
FileOutcome loadFailure(const Fault &fault)
{
    return FileOutcome::failed(fault.problem == FileOutcome::Problem::Other
                                   ? FileOutcome::Problem::Unreadable
                                   : fault.problem,
                               fault.reason);
}

} // namespace

FileOutcome load(StatePrimitives &system, const QByteArray &path, const QList<Target> &targets,
                 StateFile::Reading reading)
{
    std::unique_ptr<OpenedFile> file;
    QString writeRefusal;
    qint64 size = 0;
    if (Fault fault = system.openForReading(path, &file, &size, &writeRefusal))
        return loadFailure(fault);
    QList<Target> wanted = targets;
    std::array<char, StateFile::Signature.size()> head{};
    const bool asLoad = reading == StateFile::Reading::Load;
    if (asLoad)
        wanted.append({0, head});
    if (Fault fault = readTargets(*file, size, wanted))
        return loadFailure(fault);
    // Closing a file opened for reading alone tells nothing of what was read.
    file->close();
    FileOutcome outcome = FileOutcome::done().withLength(size);
    if (!asLoad)
        return outcome;
    if (!writeRefusal.isEmpty())
        outcome = outcome.withWriteProtectedNote(writeRefusal);
    if (size < qint64(head.size()) ||
        QByteArrayView(head.data(), head.size()) != StateFile::Signature)
        outcome = outcome.withNotAStateNote();
    return outcome;
}

} // namespace StateEngine
