/*
 * Moves the misc fields between a state file's bytes and the texts of the boxes. Loading reads one
 * span per field and turns each into text. Saving turns each text into a patch of its field's full
 * width, lets a reconcile step weigh the patches against the bytes now on disk, and reads the
 * fields back through the loader's own reader. Spans, patches, texts and clash places all run
 * parallel to MiscFields::all(), so a list in another order would pair values with the wrong
 * fields.
 */
#include "miscroutines.h"

#include "fieldkinds.h"
#include "miscfields.h"
#include "numberrules.h"
#include "statefile.h"

namespace Process {
namespace {

QString shownValue(const MiscField &field, const QByteArray &bytes)
{
    using namespace FieldKinds;
    using Kind = MiscField::Kind;
    switch (field.kind) {
    case Kind::Byte:
        return NumberRules::shownNumber(readByte(bytes, 0));
    case Kind::Int16:
        return NumberRules::shownNumber(readInt16(bytes, 0));
    case Kind::Int32:
        return NumberRules::shownNumber(readInt32(bytes, 0));
    case Kind::Name:
        return shownText(bytes);
    }
    return {};
}

// The number rule holds the value to field.max before the casts narrow it: Gold's "1234" becomes
// d2 04 00 00.
QByteArray storedBytes(const MiscField &field, const QString &text)
{
    using namespace FieldKinds;
    using Kind = MiscField::Kind;
    if (field.kind == Kind::Name)
        return fixedTextFrom(text, MiscFields::NameWidth);
    const qint64 value = NumberRules::storedNumber(text, field.max);
    QByteArray bytes(field.width(), '\0');
    switch (field.kind) {
    case Kind::Byte:
        writeByte(bytes, 0, static_cast<quint8>(value));
        break;
    case Kind::Int16:
        writeInt16(bytes, 0, static_cast<qint16>(value));
        break;
    case Kind::Int32:
        writeInt32(bytes, 0, static_cast<qint32>(value));
        break;
    case Kind::Name:
        break;
    }
    return bytes;
}

FileOutcome readMisc(const QByteArray &nativePath, QStringList *texts, StateFile::Reading reading)
{
    QList<FileSpan> spans;
    for (const MiscField &field : MiscFields::all())
        spans.append({field.offset, field.width()});
    QList<QByteArray> read;
    const FileOutcome outcome = StateFile::readSpans(nativePath, spans, &read, reading);
    if (!outcome.isDone())
        return outcome;
    texts->clear();
    for (qsizetype i = 0; i < spans.size(); ++i)
        texts->append(shownValue(MiscFields::all()[i], read.at(i)));
    return outcome;
}

} // namespace

FileOutcome LoadMisc(const QByteArray &nativePath, QStringList *texts)
{
    return readMisc(nativePath, texts, StateFile::Reading::Load);
}

FileOutcome SaveMisc(const QByteArray &nativePath, const QStringList &texts,
                     const QStringList &asLoaded, SaveCheck check, QStringList *reread,
                     FieldClashes *clashes)
{
    Q_ASSERT(texts.size() == qsizetype(MiscFields::all().size()));
    QList<FilePatch> patches;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const MiscField &field = MiscFields::all()[i];
        patches.append({field.offset, storedBytes(field, texts.at(i))});
    }
    StateFile::Reconcile reconcile;
    FieldClashes unnamed;
    if (!asLoaded.isEmpty()) {
        Q_ASSERT(asLoaded.size() == texts.size());
        // The lambda lists clashes in any case, so a caller without a list gets a local one, which
        // must outlive the write because it is captured by reference.
        if (!clashes)
            clashes = &unnamed;
        reconcile = [&](const QList<QByteArray> &now) -> std::optional<QList<FilePatch>> {
            clashes->clear();
            QList<FilePatch> merged = patches;
            for (qsizetype i = 0; i < now.size(); ++i) {
                const MiscField &field = MiscFields::all()[i];
                // Compared as shown text, so a name whose padding alone changed from NULs to
                // spaces counts as untouched.
                if (shownValue(field, now.at(i)) == asLoaded.at(i))
                    continue;
                const QByteArray &mine = merged.at(i).bytes;
                // Not edited here, so the disk's raw bytes replace the patch: Gold loaded as 500,
                // left alone and now 700 on disk stays 700.
                if (mine == storedBytes(field, asLoaded.at(i)))
                    merged[i].bytes = now.at(i);
                else if (shownValue(field, mine) != shownValue(field, now.at(i)))
                    clashes->append({0, int(i)});
            }
            // Without this check the merged patches go ahead, and a clashing field takes this
            // side's value.
            if (check == SaveCheck::AgainstLoad && !clashes->isEmpty())
                return std::nullopt;
            return merged;
        };
    }
    reread->clear();
    const FileOutcome outcome = StateFile::writePatches(nativePath, patches, reconcile);
    if (!outcome.holdsNewContents())
        return outcome;
    return FileOutcome::savedThenReread(
        outcome, readMisc(nativePath, reread, StateFile::Reading::AfterSave));
}

bool SameMiscValues(const QStringList &texts, const QStringList &others)
{
    if (texts.size() != others.size())
        return false;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const MiscField &field = MiscFields::all()[i];
        // Stored bytes are compared, so for a fame, whose maximum is 200, "300" equals "200".
        if (storedBytes(field, texts.at(i)) != storedBytes(field, others.at(i)))
            return false;
    }
    return true;
}

} // namespace Process
