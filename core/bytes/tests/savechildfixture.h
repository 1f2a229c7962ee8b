#pragma once

#include "faultenvironment.h"
#include "fileoutcome.h"
#include "statefile.h"

#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// What the POSIX save tests share: a child that saves a state under the fault library, what it
// reported, and a fresh folder for each test's state.
namespace TestSupport {

inline constexpr qsizetype StateSize = 300000;

struct ChildRun
{
    int exitCode = -1;
    FileOutcome::Status status = FileOutcome::Status::Failed;
    FileOutcome::Problem problem = FileOutcome::Problem::None;
    bool damaged = false;
    QString reason;
    long calls = 0;
    QString failedCall;
    // The counted calls in their order.
    QStringList order;
    // The folder's entries that the child read from a listing of it.
    long listed = 0;
    QStringList created;
};

QByteArray patched(QByteArray bytes, const QList<FilePatch> &patches);

void startChild(QProcess &child, const QString &what, const QString &state,
                const QProcessEnvironment &env);
// What a finished child said, and what the fault library reported of it.
ChildRun resultOf(QProcess &child, const QProcessEnvironment &env);
ChildRun runChild(const QString &what, const QString &state, const QProcessEnvironment &env);
QStringList entriesOf(const QString &folder);

// A folder of its own for each test, and the state in it.
class SaveChildFixture
{
protected:
    void makeFolder();
    QString state() const { return m_folder + QStringLiteral("/game.zst"); }
    // The environment of a child that saves by the route of that name.
    QProcessEnvironment environmentFor(const QString &route) const;
    QProcessEnvironment environment() const { return FaultInject::environment(m_folder, m_report); }

    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_folder;
    QString m_report;
};

} // namespace TestSupport
