// The party window's Save where the system fails the close of the file that carries the save,
// after its sync: the new contents stand under the state's name, and the player is told that
// they may not have reached the disk. The fault library runs in a child that drives the
// window, since it must be loaded before the program starts.

#include "faultenvironment.h"
#include "partystates.h"
#include "partywindow.h"
#include "startup.h"
#include "testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <cerrno>
#include <cstdio>

using namespace Qt::StringLiterals;
using namespace TestSupport;

namespace {

// The state that a child loads, edits and saves; set only in the child.
constexpr const char StateVariable[] = "CORVANTA_SAVE_CLOSE_STATE";
constexpr qint64 SkillsOfMember1 = PartyTable::Offset + 48;

// Loads the state into a real window, types a new Skills value for member 1 and saves, then
// prints each message that the window showed: its title on one line, its text on the next.
int saveInWindow(const QString &state)
{
    Startup::setUpApplication();
    ScriptedChooser chooser;
    CollectingSink sink;
    PartyWindow window(&chooser, &sink);
    window.show();
    chooser.answers = {state};
    window.loadCommand();
    auto *skills = window.findChild<QLineEdit *>(u"txtSkills"_s);
    if (!sink.texts.isEmpty() || !skills)
        return 2;
    skills->selectAll();
    QTest::keyClicks(skills, u"42"_s);
    window.saveCommand();
    for (qsizetype i = 0; i < sink.texts.size(); ++i)
        std::printf("%s\n%s\n", qPrintable(sink.titles.at(i)),
                    qPrintable(QString(sink.texts.at(i)).replace(u'\n', u' ')));
    return 0;
}

} // namespace

class PartySaveCloseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void failedCloseAfterTheSyncSaysSavedNotConfirmed_data();
    void failedCloseAfterTheSyncSaysSavedNotConfirmed();
};

void PartySaveCloseTest::failedCloseAfterTheSyncSaysSavedNotConfirmed_data()
{
    QTest::addColumn<bool>("inPlace");
    QTest::addColumn<QString>("error");
    QTest::addColumn<int>("errorNumber");
    for (const bool inPlace : {false, true}) {
        const char *route = inPlace ? "state written in place" : "written copy";
        QTest::addRow("%s, EIO", route) << inPlace << u"EIO"_s << EIO;
        QTest::addRow("%s, ENOSPC", route) << inPlace << u"ENOSPC"_s << ENOSPC;
        QTest::addRow("%s, EFBIG", route) << inPlace << u"EFBIG"_s << EFBIG;
    }
}

void PartySaveCloseTest::failedCloseAfterTheSyncSaysSavedNotConfirmed()
{
    QFETCH(bool, inPlace);
    QFETCH(QString, error);
    QFETCH(int, errorNumber);
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    QVERIFY(QDir(dir.path()).mkpath(u"state"_s));
    const QString folder = QFileInfo(dir.filePath(u"state"_s)).canonicalFilePath();
    const QString state = folder + u"/game.zst"_s;
    const QByteArray old = plainPartyState();
    writeFile(state, old);

    QProcessEnvironment env = FaultInject::environment(folder, dir.filePath(u"report"_s));
    // Every close of a file that the save wrote fails; a folder that takes no new file sends
    // the save in place.
    env.insert(u"CORVANTA_FAULT_CALL"_s, u"close"_s);
    env.insert(u"CORVANTA_FAULT_CALL_ERRNO"_s, error);
    if (inPlace)
        env.insert(u"CORVANTA_FAULT_REFUSE_CREATE"_s, u"EACCES"_s);
    env.insert(QString::fromLatin1(StateVariable), state);
    QProcess child;
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(QCoreApplication::applicationFilePath(), {});
    QVERIFY(child.waitForFinished(60000));
    QCOMPARE(child.exitStatus(), QProcess::NormalExit);
    QCOMPARE(child.exitCode(), 0);
    const QStringList lines =
        QString::fromLocal8Bit(child.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);

    QVERIFY2(readFile(dir.filePath(u"report"_s)).contains("failed=close"),
             "the fault never met a close");
    const QByteArray now = readFile(state);
    QCOMPARE(now.size(), old.size());
    QCOMPARE(int(quint8(now.at(SkillsOfMember1))), 42);
#ifdef CORVANTA_QT_FILE_ACCESS
    if (!inPlace)
        QEXPECT_FAIL("", "QSaveFile's commit closes the copy and loses a failing close", Abort);
#endif
    QCOMPARE(lines.size(), 2);
    QCOMPARE(lines.at(0), u"Save not confirmed"_s);
    QVERIFY2(lines.at(1).contains(QDir::toNativeSeparators(state)), qPrintable(lines.at(1)));
    QVERIFY2(lines.at(1).contains(qt_error_string(errorNumber)), qPrintable(lines.at(1)));
    QCOMPARE(QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             QStringList{u"game.zst"_s});
}

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    if (qEnvironmentVariableIsSet(StateVariable))
        return saveInWindow(qEnvironmentVariable(StateVariable));
    PartySaveCloseTest test;
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_partysaveclose.moc"
