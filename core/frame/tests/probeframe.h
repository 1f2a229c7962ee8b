#pragma once

#include "editorframe.h"
#include "statefile.h"
#include "statepath.h"
#include "testsupport.h"

#include <QStringList>

// A frame whose routines read and write the four bytes after a real file's signature, and
// that records its calls, for the tests of what the frame itself does. Those four bytes are
// its own: a save that checks them against the load finds a change there.
class ProbeFrame : public EditorFrame
{
public:
    // `fieldsEnd` where the state's shortness is to be told: End.
    ProbeFrame(ScriptedChooser *chooser, CollectingSink *sink, qint64 fieldsEnd = 0)
        : EditorFrame({QStringLiteral("Probe"), QSize(4125, 1560), Qt::darkCyan, 9,
                       QStringLiteral("The probe's bytes in %1 have changed on disk since it was "
                                      "loaded (perhaps the emulator saved it)."),
                       chooser, sink, fieldsEnd})
    {
    }

    // Where the probe's bytes lie: right after the signature.
    static constexpr qint64 At = 21;
    static constexpr qint64 End = At + 4;

    QStringList loaded;
    QList<QByteArray> loadedNative;
    QStringList saved;
    QList<SaveCheck> checks;
    int afterLoads = 0;
    QByteArray held;
    QByteArray asLoaded;

protected:
    FileOutcome loadState(const QByteArray &nativePath) override
    {
        loaded.append(StatePath::toText(nativePath));
        loadedNative.append(nativePath);
        QList<QByteArray> read;
        const FileOutcome outcome = StateFile::readSpans(nativePath, {{At, 4}}, &read);
        if (outcome.isDone())
            held = asLoaded = read.constFirst();
        return outcome;
    }
    FileOutcome saveState(const QByteArray &nativePath, SaveCheck check) override
    {
        saved.append(StatePath::toText(nativePath));
        checks.append(check);
        const QList<FilePatch> patches{{At, held}};
        StateFile::Reconcile reconcile;
        if (check == SaveCheck::AgainstLoad)
            reconcile = StateFile::unlessChanged(
                patches, [this](const QList<QByteArray> &now) { return now == QList{asLoaded}; });
        const FileOutcome outcome = StateFile::writePatches(nativePath, patches, reconcile);
        if (outcome.isDone() || outcome.status() == FileOutcome::Status::SavedUnconfirmed)
            asLoaded = held;
        return outcome;
    }
    void afterLoad() override { ++afterLoads; }
    bool holdsEdits() const override { return held != asLoaded; }
};
