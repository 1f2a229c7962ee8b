/*
 * Starts each program as a child process and compares its exit status, standard output and
 * standard error with what its command line promises. Each test has a _data twin that adds rows
 * for every entry of Programs; the test fetches one row, hands it to run() and checks the Answer.
 * The expected texts use the name of the program's own file, so they hold with or without a suffix
 * such as ".exe".
 */
#include "version.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSysInfo>
#include <QTest>

using namespace Qt::StringLiterals;

namespace {

// The u prefix and the _s suffix on the neighbouring pieces make each joined literal a QString, so
// the macros must be plain string literals.
const QStringList Programs = {u"" ROSTERPAD ""_s, u"" LEDGERPAD ""_s, u"" HARBORPAD ""_s};

struct Answer
{
    // Stays -1 when the program does not start, crashes or runs out of time, so such a run matches
    // none of the expected statuses 0, 1 and 2.
    int status = -1;
    QString out;
    QString err;
};

// Runs a program with no display of any kind, or with the one named: whatever it answers
// must not need one. Windows always has its window system, so there the programs keep the
// platform that the tests run on.
Answer run(const QString &program, const QStringList &arguments, const QString &display = {})
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const QString &name : {u"DISPLAY"_s, u"WAYLAND_DISPLAY"_s})
        environment.remove(name);
#ifndef _WIN32
    // An inherited value such as offscreen would give the program a platform that needs no
    // display, and the tests of a missing display would not get their message.
    environment.remove(u"QT_QPA_PLATFORM"_s);
#endif
    // Set after the removals above, so the program sees this display alone, with no Wayland one to
    // turn to.
    if (!display.isEmpty())
        environment.insert(u"DISPLAY"_s, display);
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    // On a timeout the early return destroys the QProcess, which kills a child that is still
    // running.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        return {};
    // Windows' C library ends each line it prints with CR LF.
    const auto lines = [](const QByteArray &printed) {
        return QString::fromLocal8Bit(printed).replace(u"\r\n"_s, u"\n"_s);
    };
    return {process.exitCode(), lines(process.readAllStandardOutput()),
            lines(process.readAllStandardError())};
}

// A row of a table for one program.
QTestData &row(const QString &name, const char *what)
{
    return QTest::newRow(qPrintable(name + u": "_s + QLatin1StringView(what)));
}

} // namespace

// The installed programs' own answers to their command lines, as a shell sees them.
class CommandLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programAnswers_data();
    void programAnswers();
    void helpOpensWithTheManualPagesName_data();
    void helpOpensWithTheManualPagesName();
    void withoutADisplayItSaysSoInOneLine_data();
    void withoutADisplayItSaysSoInOneLine();
};

// Wrong use expects status 2, nothing on standard output, and the reason followed by the usage
// line on standard error. Help and version expect status 0 and print to standard output only.
void CommandLineTest::programAnswers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    for (const QString &program : Programs) {
        const QString name = QFileInfo(program).fileName();
        const QString usage = u"Usage: %1 [--help] [--version] [FILE]\n"_s.arg(name);
        row(name, "two files") << program << QStringList{u"a.zst"_s, u"b.zst"_s} << 2 << QString()
                               << name + u": one file at most, not 2\n"_s + usage;
        row(name, "unknown option") << program << QStringList{u"--bogus"_s, u"a.zst"_s} << 2
                                    << QString() << name + u": Unknown option 'bogus'.\n"_s + usage;
        // Qt's own option and its value must count neither as unknown nor as a file: the message
        // names only bogus.
        row(name, "unknown option after Qt's")
            << program << QStringList{u"-platform"_s, u"offscreen"_s, u"--bogus"_s} << 2
            << QString() << name + u": Unknown option 'bogus'.\n"_s + usage;
        row(name, "help") << program << QStringList{u"--help"_s} << 0 << usage << QString();
        row(name, "version") << program << QStringList{u"--version"_s} << 0
                             << name + u" " CORVANTA_VERSION "\n"_s << QString();
    }
}

void CommandLineTest::programAnswers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    const Answer answer = run(program, arguments);
    QCOMPARE(answer.status, status);
    // The expected output need only be a part, as help prints more than its usage line. Nothing
    // expected is tested apart, because every string contains the empty one and the check would
    // pass on any output.
    QVERIFY2(out.isEmpty() ? answer.out.isEmpty() : answer.out.contains(out),
             qPrintable(answer.out));
    QCOMPARE(answer.err, err);
}

void CommandLineTest::helpOpensWithTheManualPagesName_data()
{
    QTest::addColumn<QString>("program");
    for (const QString &program : Programs)
        QTest::newRow(qPrintable(QFileInfo(program).fileName())) << program;
}

// Takes the line below ".SH NAME" in the manual page's source, turns it into plain text and
// expects it as the first line of --help, so the two summaries cannot drift apart.
void CommandLineTest::helpOpensWithTheManualPagesName()
{
    QFETCH(QString, program);
    const QString name = QFileInfo(program).fileName();
    const QString pageName = QFileInfo(program).completeBaseName();
    QFile page(QStringLiteral(MAN_PAGES "/%1.1.in").arg(pageName));
    QVERIFY2(page.open(QIODevice::ReadOnly), qPrintable(page.fileName()));
    const QStringList lines = QString::fromUtf8(page.readAll()).split(u'\n');
    const qsizetype heading = lines.indexOf(u".SH NAME"_s);
    // indexOf gives -1 when no line is exactly the heading, and a heading on the last line has no
    // summary after it; both must be ruled out before at().
    QVERIFY(heading >= 0 && heading + 1 < lines.size());
    QString summary = lines.at(heading + 1);
    // The page's source writes a plain hyphen as "\-", which the program prints as "-".
    summary.replace(u"\\-"_s, u"-"_s);
    // The program calls itself by its file's name, ".exe" and all on Windows.
    QVERIFY(summary.startsWith(pageName + u' '));
    summary.replace(0, pageName.size(), name);

    const Answer answer = run(program, {u"--help"_s});
    QCOMPARE(answer.status, 0);
    QCOMPARE(answer.out.section(u'\n', 0, 0), summary);
}

void CommandLineTest::withoutADisplayItSaysSoInOneLine_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QRegularExpression>("err");

    // Escaping makes the text literal and anchoring makes it the whole output, so even one extra
    // line from Qt fails the match.
    const auto exactly = [](const QString &text) {
        return QRegularExpression(
            QRegularExpression::anchoredPattern(QRegularExpression::escape(text)));
    };
    for (const QString &program : Programs) {
        const QString name = QFileInfo(program).fileName();
        const QString none =
            u": there is no display to show the window on: start it in a desktop session.\n"_s;
        row(name, "none") << program << QStringList() << QString() << exactly(name + none);
        // The state is not opened, so need not exist.
        row(name, "none, a state named")
            << program << QStringList{u"absent.zst"_s} << QString() << exactly(name + none);
        // No X server listens on a display of that number. Qt's own words name it.
        row(name, "one named that is not there")
            << program << QStringList() << u":99999"_s
            << QRegularExpression(QRegularExpression::anchoredPattern(
                   QRegularExpression::escape(name) +
                   uR"(: the display could not be reached \(the system says: [^\n]*:99999[^\n]*\): )"
                   uR"(start it in a desktop session\.\n)"_s));
    }
}

// Qt alone would abort with five lines about its platform plugins and status 134.
void CommandLineTest::withoutADisplayItSaysSoInOneLine()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(QString, display);
    QFETCH(QRegularExpression, err);
    if (QSysInfo::productType() == u"windows"_s)
        QSKIP("Windows always has its window system.");

    const Answer answer = run(program, arguments, display);
    QVERIFY2(err.match(answer.err).hasMatch(), qPrintable(answer.err));
    QCOMPARE(answer.out, QString());
    QCOMPARE(answer.status, 1);
}

// Makes a QCoreApplication rather than a GUI one, so the test itself needs no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
