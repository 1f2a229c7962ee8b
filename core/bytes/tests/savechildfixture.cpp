/*
 * Runs the save program as a child process and gathers what it printed, together with the report
 * file named in its environment, into one ChildRun. startChild() and resultOf() are separate so
 * that a test can act while the save runs; both need the same environment, because it tells them
 * where the report is. The fixture supplies the folder and the environment for each route.
 */
#include "savechildfixture.h"

#include "bytefixtures.h"

#include <QDir>
#include <QFileInfo>
#include <QTest>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TestSupport {

QByteArray patched(QByteArray bytes, const QList<FilePatch> &patches)
{
    // Taking the larger size never shortens the state, and any gap before a patch beyond its end
    // is zeros.
    bytes.resize(std::max<qint64>(bytes.size(), StateFile::endOf(patches)), '\0');
    StateFile::applyPatches(bytes, 0, patches);
    return bytes;
}

void startChild(QProcess &child, const QString &what, const QString &state,
                const QProcessEnvironment &env)
{
    // A report left from an earlier run would otherwise be read as this child's if it wrote none.
    QFile::remove(env.value(u"CORVANTA_FAULT_REPORT"_s));
    child.setProcessEnvironment(env);
    child.start(QStringLiteral(CORVANTA_SAVECHILD_PATH), {what, state});
}

ChildRun resultOf(QProcess &child, const QProcessEnvironment &env)
{
    ChildRun run;
    // A child that crashes, fails to start or outlasts 120 seconds gives a default ChildRun, with
    // its output and report unread.
    if (!child.waitForFinished(120000) || child.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = child.exitCode();
    for (const QString &line : QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n')) {
        // Section 1 runs to the end of the line, so a reason that itself contains "=" stays whole.
        const QString value = line.section(u'=', 1);
        if (line.startsWith(u"status="_s))
            run.status = FileOutcome::Status(value.toInt());
        else if (line.startsWith(u"problem="_s))
            run.problem = FileOutcome::Problem(value.toInt());
        else if (line.startsWith(u"damaged="_s))
            run.damaged = value == u"1"_s;
        else if (line.startsWith(u"reason="_s))
            run.reason = value;
    }
    const QStringList lines =
        QString::fromLocal8Bit(readFile(env.value(u"CORVANTA_FAULT_REPORT"_s))).split(u'\n');
    for (const QString &line : lines) {
        if (line.startsWith(u"calls="_s))
            run.calls = line.mid(6).toLong();
        else if (line.startsWith(u"failed="_s))
            run.failedCall = line.mid(7);
        else if (line.startsWith(u"order="_s))
            run.order = line.mid(6).split(u',', Qt::SkipEmptyParts);
        else if (line.startsWith(u"listed="_s))
            run.listed = line.mid(7).toLong();
        else if (!line.isEmpty())
            run.created.append(line);
    }
    return run;
}

ChildRun runChild(const QString &what, const QString &state, const QProcessEnvironment &env)
{
    QProcess child;
    startChild(child, what, state, env);
    return resultOf(child, env);
}

QStringList entriesOf(const QString &folder)
{
    // Hidden and system entries are included so that a leftover copy with a hidden name shows up.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

void SaveChildFixture::makeFolder()
{
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
    QVERIFY(QDir(m_dir->path()).mkpath(u"state"_s));
    // The folder must exist by now, as canonicalFilePath() is empty for a missing path. The report
    // goes beside it, not inside, so it never appears among the folder's entries.
    m_folder = QFileInfo(m_dir->filePath(u"state"_s)).canonicalFilePath();
    m_report = m_dir->filePath(u"report"_s);
}

QProcessEnvironment SaveChildFixture::environmentFor(const QString &route) const
{
    // A route other than the two below gets the environment unchanged.
    QProcessEnvironment env = environment();
    if (route == u"named temporary"_s)
        env.insert(u"CORVANTA_FAULT_NO_TMPFILE"_s, u"1"_s);
    if (route == u"in place"_s)
        env.insert(u"CORVANTA_FAULT_REFUSE_CREATE"_s, u"EACCES"_s);
    return env;
}

} // namespace TestSupport
