#pragma once

#include "fileoutcome.h"
#include "recordlayout.h"
#include "statefile.h"
#include "writethenreread.h"

#include <QByteArray>
#include <QList>

#include <tuple>

// One record whose fields stand apart in the save state, each at its own offset of the file:
// the layout's offsets are the file's. It offers what a RecordTable offers, as a table of one
// record, so that the same merge serves it. Each field is read and written on its own, and no
// byte between two fields is ever written.
template <typename Record> class SingleRecord
{
public:
    static constexpr int Count = 1;
    static constexpr qint64 End = RecordLayout::end<Record>();

    // Every field's span, in the layout's order.
    static QList<FileSpan> spans()
    {
        QList<FileSpan> spans;
        std::apply(
            [&](const auto &...fields) {
                (spans.append({fields.offset, fields.Width}), ...);
            },
            Record::layout());
        return spans;
    }

    // The record from the fields' bytes, one entry per span.
    static SingleRecord fromSpans(const QList<QByteArray> &bytes)
    {
        Q_ASSERT(bytes.size() == RecordLayout::fieldCount<Record>());
        SingleRecord single;
        int at = 0;
        std::apply(
            [&](const auto &...fields) {
                (RecordLayout::read(bytes.at(at++), 0, single.m_record.*fields.member), ...);
            },
            Record::layout());
        return single;
    }

    // The save's patches: every field at its offset, as the record holds it.
    QList<FilePatch> patches() const
    {
        QList<FilePatch> patches;
        std::apply(
            [&](const auto &...fields) {
                const auto patch = [&](const auto &field) {
                    QByteArray bytes(field.Width, '\0');
                    RecordLayout::write(bytes, 0, m_record.*field.member);
                    patches.append({field.offset, bytes});
                };
                (patch(fields), ...);
            },
            Record::layout());
        return patches;
    }

    Record &record(int) { return m_record; }
    const Record &record(int) const { return m_record; }

    // Replaces the record with the file's, and only where the whole read succeeds; a field
    // beyond the end of a short file reads as 0.
    FileOutcome load(const QByteArray &nativePath,
                     StateFile::Reading reading = StateFile::Reading::Load)
    {
        QList<QByteArray> read;
        const FileOutcome outcome = StateFile::readSpans(nativePath, spans(), &read, reading);
        if (outcome.isDone())
            *this = fromSpans(read);
        return outcome;
    }

    // Writes every field, then reads them back, so that the record holds what the file holds.
    FileOutcome save(const QByteArray &nativePath, const StateFile::Reconcile &reconcile = {})
    {
        return StateFile::writeThenReread(*this, nativePath, reconcile);
    }

private:
    Record m_record{};
};
