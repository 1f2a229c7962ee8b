// Times rosterpad against a bare main window built in the same tree and run the same way:
// from process start to the first painted frame, and one member switch against filling 14
// plain boxes. Prints ratios to the floor; the figures are for reading, never for failing.

#include "filechooser.h"
#include "memberstrip.h"
#include "partytable.h"
#include "partywindow.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QProcess>
#include <QTabBar>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// Ends the process once the window's first frame is painted, children included.
class FirstPaint : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // A zero timer fires once control is back in the event loop, after the paint now being
            // delivered; ending the process here would leave the frame out of the measured time.
            QTimer::singleShot(0, [] {
                // _exit runs no destructors and flushes no stdio buffers, so teardown stays out of
                // the timing and output is flushed by hand first.
                std::fflush(stdout);
                _exit(0);
            });
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool m_seen = false;
};

// A strip built the obvious way: a tab bar of 120 tabs and 14 boxes.
QMainWindow *naiveWindow()
{
    auto *window = new QMainWindow;
    auto *client = new QWidget;
    client->setFixedSize(330, 505);
    auto *tabs = new QTabBar(client);
    tabs->setGeometry(8, 8, 313, 220);
    for (int i = 1; i <= 120; ++i)
        tabs->addTab(QString::number(i));
    for (int i = 0; i < 14; ++i)
        (new QLineEdit(client))->setGeometry(16 + (i % 4) * 70, 250 + (i / 4) * 30, 60, 17);
    window->setCentralWidget(client);
    return window;
}

std::pair<double, double> switchMicroseconds();

int runChild(const QString &kind, int argc, char **argv)
{
    QApplication app(argc, argv);
    if (kind == u"switch") {
        const auto [perSwitch, perFill] = switchMicroseconds();
        std::printf("%f %f\n", perSwitch, perFill);
        return 0;
    }
    QMainWindow *window = nullptr;
    if (kind == u"floor") {
        window = new QMainWindow;
    } else if (kind == u"menu") {
        window = new QMainWindow;
        window->menuBar()->addMenu(u"&File"_s);
    } else if (kind == u"naive") {
        window = naiveWindow();
    } else {
        window = new PartyWindow;
    }
    FirstPaint paint;
    // The filter goes on before show(), so the first paint cannot slip past it.
    window->installEventFilter(&paint);
    window->show();
    return app.exec();
}

// Sorts its own copy, so the caller's list keeps its order. Of 21 values it returns the one at
// index 10, of 4 the upper middle one at index 2; the list must not be empty.
double median(QList<double> values)
{
    std::sort(values.begin(), values.end());
    return values.at(values.size() / 2);
}

// The clock starts before the process does and stops when it has ended, so the figure includes
// process creation, library loading and exit as well as the paint; the floor kind carries the same
// costs.
double startupMilliseconds(const QString &self, const QString &kind)
{
    QElapsedTimer timer;
    timer.start();
    QProcess child;
    child.start(self, {u"--child"_s, kind});
    child.waitForFinished(30000);
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

// Answers the file question with a fixed path, so loadCommand() can run with no one at the screen.
class StateChooser : public FileChooser
{
public:
    explicit StateChooser(const QString &path) : m_path(path) {}
    std::optional<QString> chooseStateFile(QWidget *, const QString &) override { return m_path; }

private:
    QString m_path;
};

// Microseconds per member switch, and per fill of 14 plain boxes with the same texts.
std::pair<double, double> switchMicroseconds()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"bench.zst"_s);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {0, 0};
    QByteArray bytes(PartyTable::Offset + PartyTable::Size, '\0');
    for (int k = 0; k < PartyTable::Count; ++k) {
        const qsizetype r = PartyTable::Offset + k * PartyRecord::Size;
        bytes.replace(r, 6, "Member");
        // Neighbouring members differ in each of these bytes, so a switch has new values to show:
        // byte 28 is 28 for k = 0 and 35 for k = 1.
        for (int at = 28; at <= 48; ++at)
            bytes[r + at] = static_cast<char>((k * 7 + at) % 100);
    }
    file.write(bytes);
    file.close();

    StateChooser chooser(path);
    PartyWindow window(&chooser);
    window.show();
    window.loadCommand();
    auto *tabs = window.findChild<MemberStrip *>(u"tbsOptions"_s);

    constexpr int Switches = 20000;
    QElapsedTimer timer;
    timer.start();
    // Members count from 1: i = 0 picks 1, i = Count - 1 picks Count, and the next step wraps to
    // 1.
    for (int i = 0; i < Switches; ++i)
        tabs->setCurrent(i % PartyTable::Count + 1);
    const double perSwitch = static_cast<double>(timer.nsecsElapsed()) / 1e3 / Switches;

    QWidget plain;
    QList<QLineEdit *> boxes;
    for (int i = 0; i < 14; ++i)
        boxes.append(new QLineEdit(&plain));
    plain.show();
    timer.restart();
    for (int i = 0; i < Switches; ++i) {
        // The added 100 on odd rounds gives every box a new text each time: box 0 gets 0, 101, 2,
        // 103.
        for (int b = 0; b < 14; ++b)
            boxes[b]->setText(QString::number((i + b) % 100 + (i % 2) * 100));
    }
    const double perFill = static_cast<double>(timer.nsecsElapsed()) / 1e3 / Switches;
    return {perSwitch, perFill};
}

} // namespace

int main(int argc, char **argv)
{
    // Comes first because a child builds its own QApplication, and a process may hold just one
    // application object.
    if (argc >= 3 && QByteArray(argv[1]) == "--child")
        return runChild(QString::fromLatin1(argv[2]), argc, argv);
    // Children inherit this environment, so each of them runs offscreen unless the caller chose a
    // platform.
    qputenv("QT_QPA_PLATFORM",
            qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));
    // Text that is not a number reads as 0 and so becomes 3 runs.
    const int runs = argc >= 2 ? std::max(3, atoi(argv[1])) : 21;

    QCoreApplication app(argc, argv);
    const QString self = QCoreApplication::applicationFilePath();
    QList<double> floor, menu, party, naive;
    startupMilliseconds(self, u"floor"_s); // warms the file cache
    startupMilliseconds(self, u"party"_s);
    // The kinds take turns within each run, so a slow spell of the machine falls on all four alike
    // rather than on one.
    for (int i = 0; i < runs; ++i) {
        floor.append(startupMilliseconds(self, u"floor"_s));
        menu.append(startupMilliseconds(self, u"menu"_s));
        party.append(startupMilliseconds(self, u"party"_s));
        naive.append(startupMilliseconds(self, u"naive"_s));
    }
    std::printf("start to first paint, median of %d runs\n", runs);
    std::printf("  bare QMainWindow (floor)   %8.2f ms\n", median(floor));
    std::printf("  with a menu bar (any text) %8.2f ms   %.3fx floor\n", median(menu),
                median(menu) / median(floor));
    std::printf("  rosterpad                  %8.2f ms   %.3fx floor\n", median(party),
                median(party) / median(floor));
    std::printf("  naive 120-tab strip        %8.2f ms   %.3fx floor\n", median(naive),
                median(naive) / median(floor));

    QList<double> switches, fills;
    for (int i = 0; i < 5; ++i) {
        QProcess child;
        child.start(self, {u"--child"_s, u"switch"_s});
        child.waitForFinished(60000);
        // A child that printed nothing still splits into one empty piece, so the size check
        // catches it and ends the run with 1.
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 2)
            return 1;
        switches.append(figures.at(0).toDouble());
        fills.append(figures.at(1).toDouble());
    }
    std::printf("member switch, median of 5 rounds\n");
    std::printf("  fill 14 plain boxes (floor) %7.2f us\n", median(fills));
    std::printf("  rosterpad member switch     %7.2f us   %.3fx floor\n", median(switches),
                median(switches) / median(fills));
    return 0;
}
