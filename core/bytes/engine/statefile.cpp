/*
 * Works out where patches fall in a file or in one block of it, and turns read requests into
 * targets for StateEngine::load on this build's native system. The patch helpers work on memory
 * alone. The reads leave every decision to the engine, which fills either the caller's memory or
 * buffers made here.
 */
#include "statefile.h"
#include "stateengine.h"

#include <QVarLengthArray>

#include <algorithm>

namespace StateFile {

qint64 endOf(const QList<FilePatch> &patches)
{
    qint64 end = 0;
    for (const FilePatch &patch : patches)
        end = std::max(end, patch.offset + patch.bytes.size());
    return end;
}

void applyPatches(QByteArray &block, qint64 blockOffset, const QList<FilePatch> &patches)
{
    const qint64 blockEnd = blockOffset + block.size();
    for (const FilePatch &patch : patches) {
        const qint64 from = std::max(patch.offset, blockOffset);
        const qint64 to = std::min(patch.offset + patch.bytes.size(), blockEnd);
        // A block of 50 bytes at 100 and a patch of 20 bytes at 140 give 140 to 150: the patch's
        // first 10 bytes land at 40 in the block, whose size stays the same.
        if (from < to)
            block.replace(from - blockOffset, to - from,
                          QByteArrayView(patch.bytes).sliced(from - patch.offset, to - from));
    }
}

FileOutcome readSpans(const QByteArray &nativePath, const QList<FileSpan> &spans,
                      QList<QByteArray> *out, Reading reading)
{
    QList<QByteArray> chunks;
    QVarLengthArray<StateEngine::Target, 16> targets;
    chunks.reserve(spans.size());
    for (const FileSpan &span : spans) {
        chunks.append(QByteArray(span.length, Qt::Uninitialized));
        targets.append({span.offset, {chunks.last().data(), size_t(span.length)}});
    }
    const FileOutcome outcome = StateEngine::load(
        StateSystem::native(), nativePath, {targets.data(), size_t(targets.size())}, reading);
    // After a failure the buffers may hold uninitialized bytes, so the caller's list is left as it
    // was.
    if (outcome.isDone())
        *out = std::move(chunks);
    return outcome;
}

FileOutcome readSpan(const QByteArray &nativePath, qint64 offset, std::span<char> into,
                     Reading reading)
{
    const StateEngine::Target target{offset, into};
    return StateEngine::load(StateSystem::native(), nativePath, {&target, 1}, reading);
}

} // namespace StateFile
