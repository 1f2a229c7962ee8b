#pragma once

#include "editorframe.h"
#include "stateroutine.h"
#include "testsupport.h"

#include <QStringList>

// A frame whose routines read and write the first four bytes of a real file, and that
// records its calls, for the tests of what the frame itself does.
class ProbeFrame : public EditorFrame
{
public:
    ProbeFrame(ScriptedChooser *chooser, CollectingSink *sink)
        : EditorFrame({QStringLiteral("Probe"), QSize(4125, 1560), Qt::darkCyan, 9, chooser, sink})
    {
    }

    QStringList loaded;
    QStringList saved;
    int afterLoads = 0;
    QByteArray held;

protected:
    FileOutcome loadState(const QString &path) override
    {
        loaded.append(path);
        QList<QByteArray> read;
        const FileOutcome outcome = StateRoutine::load(path, {{0, 4}}, &read);
        if (outcome.isDone())
            held = read.constFirst();
        return outcome;
    }
    FileOutcome saveState(const QString &path) override
    {
        saved.append(path);
        return StateRoutine::save(path, {{0, held}});
    }
    void afterLoad() override { ++afterLoads; }
};
