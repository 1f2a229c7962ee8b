#include "version.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QTest>

using namespace Qt::StringLiterals;

// The installed programs' own answers to their command lines, as a shell sees them.
class CommandLineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void programAnswers_data();
    void programAnswers();
};

void CommandLineTest::programAnswers_data()
{
    QTest::addColumn<QString>("program");
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("needsNoDisplay");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("out");
    QTest::addColumn<QString>("err");

    const QStringList programs = {u"" ROSTERPAD ""_s, u"" LEDGERPAD ""_s, u"" HARBORPAD ""_s};
    for (const QString &program : programs) {
        const QString name = QFileInfo(program).fileName();
        const QString usage = u"Usage: %1 [--help] [--version] [FILE]\n"_s.arg(name);
        auto row = [&](const char *what) {
            return &QTest::newRow(qPrintable(name + u": "_s + QLatin1StringView(what)));
        };
        *row("two files") << program << QStringList{u"a.zst"_s, u"b.zst"_s} << true << 2
                          << QString() << name + u": one file at most, not 2\n"_s + usage;
        *row("unknown option") << program << QStringList{u"--bogus"_s, u"a.zst"_s} << false << 2
                               << QString() << name + u": Unknown option 'bogus'.\n"_s + usage;
        *row("help") << program << QStringList{u"--help"_s} << true << 0 << usage << QString();
        *row("version") << program << QStringList{u"--version"_s} << true << 0
                        << name + u" " CORVANTA_VERSION "\n"_s << QString();
    }
}

void CommandLineTest::programAnswers()
{
    QFETCH(QString, program);
    QFETCH(QStringList, arguments);
    QFETCH(bool, needsNoDisplay);
    QFETCH(int, status);
    QFETCH(QString, out);
    QFETCH(QString, err);

    // Where no window is made the program answers without a display; an unknown option may
    // be one of Qt's own, so the application starts first.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(u"DISPLAY"_s);
    environment.remove(u"WAYLAND_DISPLAY"_s);
    if (needsNoDisplay)
        environment.remove(u"QT_QPA_PLATFORM"_s);
    else
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);

    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(program, arguments);
    QVERIFY2(process.waitForFinished(60000), qPrintable(process.errorString()));
    QCOMPARE(process.exitStatus(), QProcess::NormalExit);
    // Windows' C library ends each line it prints with CR LF.
    const auto lines = [](const QByteArray &printed) {
        return QString::fromLocal8Bit(printed).replace(u"\r\n"_s, u"\n"_s);
    };
    const QString standardOut = lines(process.readAllStandardOutput());
    const QString standardError = lines(process.readAllStandardError());
    QCOMPARE(process.exitCode(), status);
    QVERIFY2(out.isEmpty() ? standardOut.isEmpty() : standardOut.startsWith(out),
             qPrintable(standardOut));
    // Qt may warn about the environment before the program's own words.
    if (needsNoDisplay)
        QCOMPARE(standardError, err);
    else
        QVERIFY2(standardError.endsWith(err), qPrintable(standardError));
}

QTEST_GUILESS_MAIN(CommandLineTest)
#include "tst_commandline.moc"
