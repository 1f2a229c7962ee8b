// Measures the three editors against floors measured in the same run, and prints one table
// of ratios with the absolute figures beside. The figures are for reading, never for failing.
//
//   corvanta_bench [rounds [1 GiB rounds]]   (start-ups run 3 × rounds)
//   corvanta_bench --start [rounds]           (the start-up rows alone)
//   corvanta_bench --load [rounds]            (the load rows alone, without an X server)
//   corvanta_bench --folder [rounds]          (a save in a crowded folder alone, likewise)
//
// Start-up runs under an X server: the one in DISPLAY, or an Xvfb the benchmark starts.
// README.md beside this file notes what was measured where code is shaped for speed.

#include "benchsupport.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sys/vfs.h>

using namespace Qt::StringLiterals;
using namespace Bench;

namespace {

constexpr long TmpfsMagic = 0x01021994;

// Starts an Xvfb of its own and points DISPLAY at it.
std::unique_ptr<QProcess> startXvfb()
{
    auto xvfb = std::make_unique<QProcess>();
    xvfb->start(u"Xvfb"_s, {u"-displayfd"_s, u"1"_s, u"-screen"_s, u"0"_s, u"1280x1024x24"_s,
                            u"-nolisten"_s, u"tcp"_s});
    if (!xvfb->waitForStarted(5000))
        return nullptr;
    QByteArray number;
    while (!number.contains('\n') && xvfb->waitForReadyRead(5000))
        number += xvfb->readAllStandardOutput();
    if (number.trimmed().isEmpty())
        return nullptr;
    qputenv("DISPLAY", ":" + number.trimmed());
    return xvfb;
}

QByteArray runChild(const QString &self, const QStringList &arguments)
{
    QProcess child;
    child.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    child.start(self, arguments);
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        return {};
    return child.readAllStandardOutput().trimmed();
}

// Start-up of each program and of the text floor, in turns whose order rotates.
void measureStart(const QString &self, int rounds, QList<Row> *rows)
{
    const QStringList &programs = startPrograms();
    QHash<QString, QList<double>> mapped, painted, cpu, peak;
    for (int r = -1; r < rounds; ++r) { // round -1 warms the file cache
        for (qsizetype p = 0; p < programs.size(); ++p) {
            const QString &program = programs.at((p + qMax(r, 0)) % programs.size());
            QThread::msleep(250); // a client started right after another exits pays more
            const qint64 start = nowNs();
            const QList<QByteArray> figures =
                runChild(self, {u"--child"_s, u"start"_s, program, QString::number(start)})
                    .split(' ');
            if (figures.size() != 4) {
                std::fprintf(stderr, "%s did not start\n", qPrintable(program));
                continue;
            }
            if (r < 0)
                continue;
            mapped[program].append(figures.at(0).toDouble() / 1e6);
            painted[program].append(figures.at(1).toDouble() / 1e6);
            cpu[program].append(figures.at(2).toDouble() / 1e6);
            peak[program].append(figures.at(3).toDouble() / 1024);
        }
    }
    const QString floor = programs.constFirst();
    for (qsizetype p = 1; p < programs.size(); ++p)
        rows->append(pairedRow(u"start to window mapped ÷ text floor"_s, programs.at(p),
                               mapped[programs.at(p)], mapped[floor], u"ms"_s));
    for (qsizetype p = 1; p < programs.size(); ++p)
        rows->append(pairedRow(u"start to first paint ÷ text floor"_s, programs.at(p),
                               painted[programs.at(p)], painted[floor], u"ms"_s));
    for (qsizetype p = 1; p < programs.size(); ++p)
        rows->append(pairedRow(u"CPU time to first paint ÷ text floor"_s, programs.at(p),
                               cpu[programs.at(p)], cpu[floor], u"ms"_s));
    for (qsizetype p = 1; p < programs.size(); ++p)
        rows->append(pairedRow(u"peak RSS above text floor"_s, programs.at(p), peak[programs.at(p)],
                               peak[floor], u"MiB"_s, true));
}

void measureSwitch(const QString &self, int rounds, QList<Row> *rows)
{
    const struct
    {
        QString program;
        QString cost;
    } switches[] = {
        {u"rosterpad"_s, u"member switch + repaint ÷ plain boxes"_s},
        {u"harborpad"_s, u"port switch + repaint ÷ plain boxes + scroll bar"_s},
    };
    for (const auto &s : switches) {
        QList<double> program, plain;
        const QByteArray output =
            runChild(self, {u"--child"_s, u"switch"_s, s.program, QString::number(rounds)});
        for (const QByteArray &line : output.split('\n')) {
            const QList<QByteArray> pair = line.split(' ');
            if (pair.size() == 2) {
                program.append(pair.at(0).toDouble());
                plain.append(pair.at(1).toDouble());
            }
        }
        if (program.isEmpty()) {
            std::fprintf(stderr, "the %s switch did not run\n", qPrintable(s.program));
            continue;
        }
        rows->append(pairedRow(s.cost, s.program, program, plain, u"us"_s));
    }
}

// A folder on real disk for the states, since a save's fdatasync costs nothing on tmpfs.
QString diskFolder()
{
    for (const QString &candidate : {QDir::tempPath(), u"/var/tmp"_s, QDir::currentPath()}) {
        struct statfs fs
        {
        };
        if (statfs(QFile::encodeName(candidate).constData(), &fs) == 0 && fs.f_type != TmpfsMagic &&
            QFileInfo(candidate).isWritable())
            return candidate;
    }
    return QDir::currentPath();
}

QByteArray loadAverage()
{
    QFile file(u"/proc/loadavg"_s);
    if (!file.open(QIODevice::ReadOnly))
        return "?";
    const QList<QByteArray> fields = file.readAll().split(' ');
    return fields.mid(0, 3).join(' ');
}

void printTable(const QList<Row> &rows)
{
    std::printf("%-50s %-10s %9s %7s %14s %14s\n", "cost", "program", "ratio", "spread", "measured",
                "floor");
    QString last;
    for (const Row &row : rows) {
        if (row.cost != last && !last.isEmpty())
            std::printf("\n");
        last = row.cost;
        const double ratio = row.ratio;
        const QByteArray shown = (row.difference && ratio >= 0 ? u"+"_s : QString()).toUtf8() +
                                 QByteArray::number(ratio, 'f', row.difference ? 2 : 3);
        const QByteArray unit = row.unit.toUtf8();
        const QByteArray cost = row.cost.toUtf8();
        // printf pads by bytes, and "÷" is two of them
        const int width = 50 + int(cost.size() - row.cost.size());
        std::printf("%-*s %-10s %9s %7.3f %11.3f %-2s %11.3f %-2s\n", width, cost.constData(),
                    qPrintable(row.program), shown.constData(), row.spread, row.measured,
                    unit.constData(), row.floor, unit.constData());
    }
}

} // namespace

int main(int argc, char **argv)
{
    if (argc >= 5 && QByteArray(argv[1]) == "--child")
        return Bench::runChild(argc, argv);
    // A start-up or load change needs only its own rows, and the other rows take minutes.
    const bool startOnly = argc >= 2 && QByteArray(argv[1]) == "--start";
    const bool loadOnly = argc >= 2 && QByteArray(argv[1]) == "--load";
    const bool folderOnly = argc >= 2 && QByteArray(argv[1]) == "--folder";
    const int first = startOnly || loadOnly || folderOnly ? 2 : 1;
    const int rounds = argc >= first + 1 ? std::max(3, std::atoi(argv[first])) : 21;
    const int bigRounds = argc >= first + 2 ? std::max(5, std::atoi(argv[first + 1])) : 5;

    QCoreApplication app(argc, argv);
    std::unique_ptr<QProcess> xvfb;
    if (!loadOnly && !folderOnly && qEnvironmentVariableIsEmpty("DISPLAY")) {
        xvfb = startXvfb();
        if (!xvfb) {
            std::fprintf(stderr, "no DISPLAY, and Xvfb did not start\n");
            return 1;
        }
    }
    qputenv("QT_QPA_PLATFORM", "xcb");
    const QString self = QCoreApplication::applicationFilePath();

    const QByteArray loadBefore = loadAverage();
    QList<Row> rows;
    // A start-up is the noisiest figure and among the cheapest to repeat.
    if (!loadOnly && !folderOnly)
        measureStart(self, 3 * rounds, &rows);
    if (!startOnly) {
        if (!loadOnly && !folderOnly) {
            measureSwitch(self, rounds, &rows);
            measureReadingRule(rounds, &rows);
        }
        QTemporaryDir folder(diskFolder() + u"/corvanta-bench-XXXXXX"_s);
        if (folder.isValid() && folderOnly)
            measureCrowdedFolder(folder.path(), rounds, &rows);
        else if (folder.isValid()) {
            measureFiles(folder.path(), rounds, bigRounds, loadOnly, &rows);
            if (!loadOnly)
                measureCrowdedFolder(folder.path(), rounds, &rows);
        } else
            std::fprintf(stderr, "no folder for the states\n");
    }

    if (startOnly)
        std::printf("start-up alone: ");
    if (loadOnly)
        std::printf("loads alone: ");
    std::printf("medians of %d interleaved rounds (%d for start-up, %d for 1 GiB saves); ratio ="
                " median of each round's own measured ÷ floor (for RSS: − floor); spread = half"
                " the interquartile range of those ratios\n\n",
                rounds, 3 * rounds, bigRounds);
    printTable(rows);
    // Other work on the machine moves the ratios too; this says how busy it was.
    std::printf("\nload average before: %s, after: %s\n", loadBefore.constData(),
                loadAverage().constData());
    if (xvfb) {
        xvfb->terminate();
        xvfb->waitForFinished(5000);
    }
    return 0;
}
