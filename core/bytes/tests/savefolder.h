#pragma once

#include "savechildfixture.h"
#include "statefile.h"

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

// A state in a folder of its own, for tests that run the saving child on it, some of them
// with the fault library watching the folder.
class SaveFolder
{
public:
    SaveFolder();
    bool isValid() const { return !m_folder.isEmpty(); }

    // The folder, as a real path, that the fault library watches.
    QString folder() const { return m_folder; }
    QString state() const { return m_folder + QStringLiteral("/game.zst"); }
    // A path outside the watched folder.
    QString besidePath(const QString &name) const { return m_root.filePath(name); }
    // What the folder holds, hidden entries too.
    QStringList entries() const;
    // The environment of a saving child that the fault library watches.
    QProcessEnvironment faultEnvironment() const;

    // Starts the saving child on the state with one of its saves ("fields", "other").
    static void startSave(QProcess &saver, const QString &what, const QString &state,
                          const QProcessEnvironment &env);
    // Waits until a save started with CORVANTA_FAULT_HOLD=`fifo` sits in its first sync. The
    // FIFO's descriptor, whose close lets the save go on; -1 where the save ended first.
    static int waitUntilHeld(const QString &fifo, QProcess &saver);
    // Starts the "fields" save of the state under the fault library's `env`, held in its first
    // sync by a FIFO beside the folder, and waits until it sits there: as waitUntilHeld().
    int startHeldSave(QProcess &saver, QProcessEnvironment env) const;

private:
    QTemporaryDir m_root;
    QString m_folder;
};

using TestSupport::patched;
