/*
 * Converts the misc fields between their bytes in the file and the texts in the boxes.
 * MiscFields::all() sets the order throughout: spans, bytes read, texts and patches are matched by
 * index alone. LoadMisc and the reread at the end of SaveMisc both go through readMisc, so a saved
 * value comes back just as a load would give it.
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

QByteArray storedBytes(const MiscField &field, const QString &text)
{
    using namespace FieldKinds;
    using Kind = MiscField::Kind;
    if (field.kind == Kind::Name)
        return fixedTextFrom(text, MiscFields::NameWidth);
    // The maximum goes in here, ahead of the casts below, because they keep just the low bits: 300
    // put in a byte would be stored as 44.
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
                     const QStringList &asLoaded, SaveCheck check, QStringList *reread)
{
    Q_ASSERT(texts.size() == qsizetype(MiscFields::all().size()));
    QList<FilePatch> patches;
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const MiscField &field = MiscFields::all()[i];
        patches.append({field.offset, storedBytes(field, texts.at(i))});
    }
    StateFile::Reconcile reconcile;
    if (check == SaveCheck::AgainstLoad) {
        Q_ASSERT(asLoaded.size() == texts.size());
        // Compares texts, not bytes, so bytes that changed but give the same text pass. shownValue
        // applies no maximum, so asLoaded must hold the texts the load gave and not a box's
        // clamped text.
        reconcile = StateFile::unlessChanged(patches, [&asLoaded](const QList<QByteArray> &now) {
            for (qsizetype i = 0; i < now.size(); ++i) {
                if (shownValue(MiscFields::all()[i], now.at(i)) != asLoaded.at(i))
                    return false;
            }
            return true;
        });
    }
    // Cleared before the write, so a failed or refused save leaves it empty too. The check reads
    // asLoaded during the write, so reread must not be that same list.
    reread->clear();
    const FileOutcome outcome = StateFile::writePatches(nativePath, patches, reconcile);
    if (!outcome.holdsNewContents())
        return outcome;
    return FileOutcome::savedThenReread(
        outcome, readMisc(nativePath, reread, StateFile::Reading::AfterSave));
}

} // namespace Process
