/*
 * Gives a test a temporary folder with a state folder in it, starts a save there under the fault
 * library, and can wait until that save is held on a FIFO. The report goes beside the state
 * folder, so entries() does not list it.
 */
#include "savefolder.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

SaveFolder::SaveFolder()
{
    // m_folder is set only once the folder exists, since its canonical path is empty before that.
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
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"LD_PRELOAD"_s, QStringLiteral(CORVANTA_FAULTINJECT_PATH));
    // The sanitizers' runtime is told that a library loads before it.
    const QString asan = env.value(u"ASAN_OPTIONS"_s);
    env.insert(u"ASAN_OPTIONS"_s,
               (asan.isEmpty() ? QString() : asan + u':') + u"verify_asan_link_order=0"_s);
    env.insert(u"CORVANTA_FAULT_DIR"_s, m_folder);
    env.insert(u"CORVANTA_FAULT_REPORT"_s, m_root.filePath(u"report"_s));
    return env;
}

void SaveFolder::startSave(QProcess &saver, const QString &what, const QString &state,
                           const QProcessEnvironment &env)
{
    saver.setProcessEnvironment(env);
    saver.start(QStringLiteral(CORVANTA_SAVECHILD_PATH), {what, state});
}

int SaveFolder::waitUntilHeld(const QString &fifo, QProcess &saver)
{
    // Opening the FIFO for writing waits for the held save to open it for reading.
    const QByteArray path = QFile::encodeName(fifo);
    int hold = -1;
    // Without blocking, the open fails with ENXIO while the FIFO has no reader. Each such failure
    // waits up to 5 ms for the saver to end, which both paces the loop and gives up if it ends
    // meanwhile.
    while ((hold = ::open(path.constData(), O_WRONLY | O_NONBLOCK | O_CLOEXEC)) < 0) {
        if (errno != ENXIO || saver.waitForFinished(5))
            return -1;
    }
    // The descriptor passes to the caller, who has to close it.
    return hold;
}

QByteArray patched(QByteArray bytes, const QList<FilePatch> &patches)
{
    bytes.resize(std::max<qint64>(bytes.size(), StateFile::endOf(patches)), '\0');
    StateFile::applyPatches(bytes, 0, patches);
    return bytes;
}
