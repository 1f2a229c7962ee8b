#pragma once

#include "editorframe.h"
#include "statefile.h"
#include "statepath.h"
#include "testsupport.h"

#include <QStringList>

// A document of the four bytes after a real file's signature, that records its calls. Those
// four bytes are its own: a save that checks them against the load finds a change there.
struct ProbeDocument : StateDocument
{
    // Where the probe's bytes lie: right after the signature.
    static constexpr qint64 At = 21;
    static constexpr qint64 End = At + 4;

    // Where the state's shortness is to be told: End, or 0 for never.
    qint64 ends = 0;
    QStringList loaded;
    QList<QByteArray> loadedNative;
    QStringList saved;
    QList<SaveCheck> checks;
    QByteArray held;
    QByteArray asLoaded;

    FileOutcome load(const QByteArray &nativePath) override
    {
        loaded.append(StatePath::toText(nativePath));
        loadedNative.append(nativePath);
        QList<QByteArray> read;
        const FileOutcome outcome = StateFile::readSpans(nativePath, {{At, 4}}, &read);
        if (outcome.isDone())
            held = asLoaded = read.constFirst();
        return outcome;
    }
    FileOutcome save(const QByteArray &nativePath, SaveCheck check) override
    {
        saved.append(StatePath::toText(nativePath));
        checks.append(check);
        const QList<FilePatch> patches{{At, held}};
        StateFile::Reconcile reconcile;
        if (check == SaveCheck::AgainstLoad)
            reconcile = TestSupport::unlessChanged(
                patches, [this](const QList<QByteArray> &now) { return now == QList{asLoaded}; });
        const FileOutcome outcome = StateFile::writePatches(nativePath, patches, reconcile);
        if (savedAsLoaded(outcome))
            asLoaded = held;
        return outcome;
    }
    bool holdsEdits() const override { return held != asLoaded; }
    QStringList clashingFields() const override { return {}; }
    qint64 fieldsEnd() const override { return ends; }
};

// A frame over a probe document, for the tests of what the frame itself does. The document
// comes first, so that it is whole before the frame is built on it.
class ProbeFrame : public ProbeDocument, public EditorFrame
{
public:
    // `fieldsEnd` where the state's shortness is to be told: End.
    ProbeFrame(ScriptedChooser *chooser, CollectingSink *sink, qint64 fieldsEnd = 0)
        : EditorFrame(*this,
                      {QStringLiteral("Probe"), QSize(4125, 1560), Qt::darkCyan, 9,
                       QStringLiteral("The probe's bytes in %1 have changed on disk since it was "
                                      "loaded (perhaps the emulator saved it)."),
                       chooser, sink})
    {
        ends = fieldsEnd;
    }

    int afterLoads = 0;

protected:
    void afterLoad() override { ++afterLoads; }
};
