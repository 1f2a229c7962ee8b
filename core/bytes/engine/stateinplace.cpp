/*
 * Saves patches straight into the open state. The patches first become ranges that already hold
 * their final bytes; later passes over those ranges reserve room, read the old bytes and write the
 * new ones, before one sync and the close. A fault before the first write just ends the save,
 * while one in a write or the sync has the old bytes put back.
 */
#include "savesteps.h"

#include <algorithm>

namespace SaveSteps {
namespace {

struct Write
{
    qint64 from = 0;
    qint64 to = 0;
    QByteArray fresh;
    // The bytes the range held within the old length.
    QByteArray old;
};

QList<Write> writesOf(const QList<FilePatch> &patches, qint64 oldSize)
{
    QList<Write> within, beyond;
    for (const FilePatch &patch : patches) {
        if (patch.bytes.isEmpty())
            continue;
        Write write{patch.offset,
                    patch.offset + patch.bytes.size(),
                    QByteArray(patch.bytes.size(), '\0'),
                    {}};
        // Applies all patches, not just this one, so that overlapping ranges agree and sorting
        // cannot change the result: "aaaa" at 10 and then "bb" at 12 give "aabb" and "bb".
        StateFile::applyPatches(write.fresh, patch.offset, patches);
        (write.to <= oldSize ? within : beyond).append(write);
    }
    std::stable_sort(beyond.begin(), beyond.end(),
                     [](const Write &a, const Write &b) { return a.to < b.to; });
    return within + beyond;
}

// Puts back the old bytes of the first `written` writes and the old length; the first fault.
Fault restore(OpenedFile &state, const QList<Write> &writes, qsizetype written, qint64 oldSize)
{
    Fault first;
    // A fault is noted but does not stop the later steps, so that as much as possible is put back.
    const auto keep = [&first](Fault fault) {
        if (!first)
            first = fault;
    };
    bool lengthened = false;
    for (qsizetype i = 0; i < written; ++i) {
        lengthened = lengthened || writes.at(i).to > oldSize;
        keep(state.write(writes.at(i).from, writes.at(i).old));
    }
    if (lengthened)
        keep(state.resize(oldSize));
    keep(state.sync());
    return first;
}

} // namespace

FileOutcome writeInPlace(OpenedFile &state, const FileLook &look, const QList<FilePatch> &patches)
{
    const qint64 oldSize = look.size;
    QList<Write> writes = writesOf(patches, oldSize);
    const auto failed = [&](const Fault &fault, qsizetype written) {
        if (const Fault undo = restore(state, writes, written, oldSize))
            return FileOutcome::damaged(fault.problem, fault.reason + u' ' + undo.reason);
        return failedWith(fault);
    };

    // Only the patches' own bytes, so that holes between them stay holes.
    for (const Write &write : writes)
        if (Fault fault = state.reserve(write.from, write.to - write.from))
            return failedWith(fault);
    for (Write &write : writes) {
        // With an old size of 100, a write from 90 to 120 keeps 10 old bytes and one from 130 to
        // 140 keeps none; restore cuts the added length off with a resize.
        write.old.resize(std::clamp<qint64>(oldSize - write.from, 0, write.to - write.from));
        qint64 got = 0;
        if (Fault fault =
                state.read(write.from, {write.old.data(), size_t(write.old.size())}, &got))
            return failedWith(fault);
        write.old.truncate(got);
    }
    // The write that failed is undone too (i + 1), since part of it may have reached the file.
    for (qsizetype i = 0; i < writes.size(); ++i)
        if (Fault fault = state.write(writes.at(i).from, writes.at(i).fresh))
            return failed(fault, i + 1);
    if (Fault fault = state.sync())
        return failed(fault, writes.size());
    if (Fault fault = state.close())
        return FileOutcome::savedUnconfirmed(fault.reason);
    return FileOutcome::done();
}

} // namespace SaveSteps
