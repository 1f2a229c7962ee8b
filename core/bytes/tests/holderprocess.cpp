/*
 * Runs the holder program as a child and drives it by lines: a request goes to its standard input,
 * and a one-word answer is read back under a time limit. Answers are taken in the order they
 * arrive, so waitUntilOpen() must take "open" before write() can find its "wrote".
 */
#include "holderprocess.h"

#include <QCoreApplication>
#include <QDeadlineTimer>

HolderProcess::~HolderProcess()
{
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

void HolderProcess::start(const QString &state, bool shareDelete)
{
    QStringList arguments{state};
    if (shareDelete)
        arguments.append(QStringLiteral("share-delete"));
    m_process.start(QCoreApplication::applicationDirPath() + u'/' +
                        QStringLiteral(CORVANTA_HOLDER_NAME),
                    arguments);
}

bool HolderProcess::waitUntilOpen(int ms)
{
    return waitFor("open", ms);
}

bool HolderProcess::write(qint64 offset, const QByteArray &text)
{
    m_process.write(QByteArray::number(offset) + ' ' + text + '\n');
    return waitFor("wrote", 30000);
}

bool HolderProcess::finish()
{
    // The end of its input is what ends the holder's loop.
    m_process.closeWriteChannel();
    return m_process.waitForFinished(30000) && m_process.exitStatus() == QProcess::NormalExit &&
           m_process.exitCode() == 0;
}

bool HolderProcess::waitFor(const QByteArray &word, int ms)
{
    // One deadline covers the whole loop, so partial output does not restart the time.
    const QDeadlineTimer deadline(ms);
    while (!m_process.canReadLine()) {
        if (m_process.state() == QProcess::NotRunning ||
            !m_process.waitForReadyRead(int(deadline.remainingTime())))
            return false;
    }
    return m_process.readLine().trimmed() == word;
}
