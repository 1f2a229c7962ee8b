/*
 * Keeps the state in a "state" folder inside a temporary root, with the FIFO and the fault report
 * beside that folder, so neither shows up in entries(). A held save runs from making the FIFO,
 * through the child's environment, to a write descriptor that the caller must close.
 */
#include "savefolder.h"
#include "faultenvironment.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

SaveFolder::SaveFolder()
{
    // canonicalFilePath() is empty for a path that does not exist, so a failure on either line
    // leaves isValid() false.
    if (m_root.isValid() && QDir(m_root.path()).mkpath(u"state"_s))
        m_folder = QFileInfo(m_root.filePath(u"state"_s)).canonicalFilePath();
}

QStringList SaveFolder::entries() const
{
    return QDir(m_folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                    QDir::NoDotAndDotDot);
}

QProcessEnvironment SaveFolder::faultEnvironment() const
{
    return FaultInject::environment(m_folder, m_root.filePath(u"report"_s));
}

void SaveFolder::startSave(QProcess &saver, const QString &what, const QString &state,
                           const QProcessEnvironment &env)
{
    TestSupport::startChild(saver, what, state, env);
}

int SaveFolder::startHeldSave(QProcess &saver, QProcessEnvironment env) const
{
    const QString fifo = besidePath(u"hold"_s);
    // mkfifo() fails on a name already there, such as an earlier hold's FIFO.
    QFile::remove(fifo);
    if (::mkfifo(QFile::encodeName(fifo).constData(), 0600) != 0)
        return -1;
    env.insert(u"CORVANTA_FAULT_HOLD"_s, fifo);
    startSave(saver, u"fields"_s, state(), env);
    return waitUntilHeld(fifo, saver);
}

int SaveFolder::waitUntilHeld(const QString &fifo, QProcess &saver)
{
    // Opening the FIFO for writing waits for the held save to open it for reading.
    const QByteArray path = QFile::encodeName(fifo);
    int hold = -1;
    // Without a reader, the non-blocking open fails with ENXIO; waitForFinished() then paces the
    // retries and notices a save that ends early.
    while ((hold = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || saver.waitForFinished(5))
            return -1;
    }
    return hold;
}
