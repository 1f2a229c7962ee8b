// The measured programs, one child process each: start-up to map and first paint, and the
// switch to another member or port with its repaint.

#include "benchsupport.h"
#include "filechooser.h"
#include "memberstrip.h"
#include "miscwindow.h"
#include "partywindow.h"
#include "portwindow.h"
#include "startup.h"
#include "statefile.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QWindow>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Bench {
namespace {

qint64 peakResidentKib()
{
    QFile status(u"/proc/self/status"_s);
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').constFirst().toLongLong();
    }
    return 0;
}

// CPU time of all the process's threads: unlike the time on the clock, other work on the
// machine hardly moves it, though it leaves out what the X server does for the window.
qint64 processCpuNs()
{
    timespec ts{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

// Notes when the native window is first exposed (mapped) and when the first frame has been
// painted, then reports both and ends the process. The frame counts as painted once the
// event loop comes back after the first Paint, so that every child has painted too; the
// note is posted ahead of other posted events, which come after the frame.
class StartWatch : public QObject
{
public:
    explicit StartWatch(qint64 parentStart) : m_parentStart(parentStart) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Expose && !m_mapped) {
            auto *window = qobject_cast<QWindow *>(watched);
            if (window && window->isExposed()) {
                m_mapped = nowNs();
                reportWhenDone();
            }
        } else if (event->type() == QEvent::Paint && !m_paintSeen && watched->isWidgetType()) {
            m_paintSeen = true;
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::HighEventPriority);
        }
        return QObject::eventFilter(watched, event);
    }

protected:
    void customEvent(QEvent *) override
    {
        m_painted = nowNs();
        m_paintedCpu = processCpuNs();
        reportWhenDone();
    }

private:
    void reportWhenDone()
    {
        if (!m_mapped || !m_painted)
            return;
        std::printf("%lld %lld %lld %lld\n", static_cast<long long>(m_mapped - m_parentStart),
                    static_cast<long long>(m_painted - m_parentStart),
                    static_cast<long long>(m_paintedCpu),
                    static_cast<long long>(peakResidentKib()));
        std::fflush(stdout);
        _exit(0);
    }

    qint64 m_parentStart;
    qint64 m_mapped = 0;
    qint64 m_painted = 0;
    qint64 m_paintedCpu = 0;
    bool m_paintSeen = false;
};

int runStart(const QString &program, qint64 parentStart, int argc, char **argv)
{
    StartWatch watch(parentStart);
    if (program == u"floor") {
        // The text floor: a window with a menu bar of one menu of one item.
        QApplication app(argc, argv);
        app.installEventFilter(&watch);
        QMainWindow window;
        window.menuBar()->addMenu(u"&File"_s)->addAction(u"E&xit"_s);
        window.show();
        return app.exec();
    }

    if (!startPrograms().contains(program))
        return 2;
    const auto makeWindow = [&program]() -> std::unique_ptr<EditorFrame> {
        if (program == u"rosterpad")
            return std::make_unique<PartyWindow>();
        if (program == u"ledgerpad")
            return std::make_unique<MiscWindow>();
        return std::make_unique<PortWindow>();
    };
    // A program starts as its main() starts it, under its own name and with no arguments.
    static QByteArray name = program.toLocal8Bit();
    static char *programArguments[] = {name.data(), nullptr};
    static int programArgumentCount = 1;
    // The summary shows only in the help, which a start never asks for.
    return Startup::run(programArgumentCount, programArguments, QString(), [&] {
        qApp->installEventFilter(&watch);
        return makeWindow();
    });
}

class StateChooser : public FileChooser
{
public:
    explicit StateChooser(const QString &path) : m_path(path) {}
    std::optional<QString> chooseStateFile(QWidget *, const QString &) override { return m_path; }

private:
    QString m_path;
};

// A state whose members and ports all differ, so that every switch changes every text.
QString writeSwitchState(const QTemporaryDir &dir)
{
    const QString path = dir.filePath(u"switch.zst"_s);
    QByteArray bytes(PortTable::End, '\0');
    // As every state begins, so that the window warns of nothing.
    bytes.replace(0, StateFile::Signature.size(), StateFile::Signature.toByteArray());
    for (int k = 0; k < PartyTable::Count; ++k) {
        const qsizetype r = PartyTable::offsetOf(k + 1);
        bytes.replace(r, 6, "Member");
        bytes.replace(r + 13, 4, "Crew");
        for (int at = 28; at <= 48; ++at)
            bytes[r + at] = static_cast<char>((k * 7 + at) % 100);
    }
    for (int k = 0; k < PortTable::Count; ++k) {
        const qsizetype r = PortTable::offsetOf(k + 1);
        bytes.replace(r, 5, QByteArray::number(10000 + k));
        bytes[r + 17] = static_cast<char>(k % 2 ? PortRecord::FoundMark : 0);
    }
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return {};
    return path;
}

void waitExposed(QWidget *window)
{
    window->show();
    QElapsedTimer waited;
    waited.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
           waited.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    QCoreApplication::processEvents();
}

// Runs the posted update requests, so that each step's repaint happens inside the measured
// loop, only where the step marked the window dirty.
void repaintNow()
{
    QCoreApplication::processEvents();
}

// A plain window of the same size, with plain widgets at the geometries of the program's own.
struct Plain
{
    std::unique_ptr<QWidget> window;
    QList<QLineEdit *> boxes;
    QCheckBox *check = nullptr;
    QScrollBar *bar = nullptr;
};

Plain plainLike(QWidget *program, const QList<QLineEdit *> &boxes, QCheckBox *check,
                QScrollBar *bar)
{
    Plain plain;
    plain.window = std::make_unique<QWidget>();
    plain.window->setFixedSize(program->size());
    const auto at = [program](QWidget *w) {
        return QRect(w->mapTo(program, QPoint(0, 0)), w->size());
    };
    for (QLineEdit *box : boxes) {
        auto *copy = new QLineEdit(plain.window.get());
        copy->setGeometry(at(box));
        plain.boxes.append(copy);
    }
    if (check) {
        plain.check = new QCheckBox(check->text(), plain.window.get());
        plain.check->setGeometry(at(check));
    }
    if (bar) {
        plain.bar = new QScrollBar(Qt::Horizontal, plain.window.get());
        plain.bar->setGeometry(at(bar));
        plain.bar->setRange(bar->minimum(), bar->maximum());
    }
    return plain;
}

// What each step shows: the boxes' texts, the check and the bar's value.
struct Shown
{
    QStringList texts;
    bool checked = false;
    int value = 0;
};

int runSwitch(const QString &program, int rounds, int argc, char **argv)
{
    QApplication app(argc, argv);
    Startup::setUpApplication();
    QTemporaryDir dir;
    const QString path = writeSwitchState(dir);
    if (path.isEmpty())
        return 3;
    StateChooser chooser(path);
    std::unique_ptr<QMainWindow> window;
    std::function<void(int)> step; // shows the step's member or port
    int steps = 0;
    QList<QLineEdit *> boxes;
    QCheckBox *check = nullptr;
    QScrollBar *bar = nullptr;
    if (program == u"rosterpad") {
        auto *party = new PartyWindow(&chooser);
        window.reset(party);
        auto *strip = party->findChild<MemberStrip *>(u"tbsOptions"_s);
        steps = PartyTable::Count;
        step = [strip](int i) {
            strip->setCurrent(i + 1);
        };
        boxes = party->findChild<QWidget *>(u"picOptions"_s)->findChildren<QLineEdit *>();
    } else if (program == u"harborpad") {
        auto *ports = new PortWindow(&chooser);
        window.reset(ports);
        bar = ports->findChild<QScrollBar *>(u"hsPortNo"_s);
        steps = PortTable::Count;
        step = [bar](int i) {
            bar->setValue(i + 1);
        };
        boxes = ports->findChildren<QLineEdit *>();
        check = ports->findChild<QCheckBox *>();
    } else {
        return 2;
    }
    waitExposed(window.get());
    static_cast<EditorFrame *>(window.get())->loadCommand();
    repaintNow();

    // What each step shows, read from the program's own boxes.
    QList<Shown> shown;
    for (int i = 0; i < steps; ++i) {
        step(i);
        Shown s;
        for (QLineEdit *box : boxes)
            s.texts.append(box->text());
        s.checked = check && check->isChecked();
        s.value = bar ? bar->value() : 0;
        shown.append(s);
    }
    Plain plain = plainLike(window.get(), boxes, check, bar);
    waitExposed(plain.window.get());

    const auto plainStep = [&plain, &shown](int i) {
        const Shown &s = shown.at(i);
        if (plain.bar)
            plain.bar->setValue(s.value);
        for (qsizetype b = 0; b < plain.boxes.size(); ++b)
            plain.boxes[b]->setText(s.texts.at(b));
        if (plain.check)
            plain.check->setChecked(s.checked);
    };

    // Alternates batches of the program and of the plain window; reports each round's pair.
    constexpr int Batch = 2 * 130;
    QList<double> programUs, plainUs;
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        for (int i = 0; i < Batch; ++i) {
            step(i % steps);
            repaintNow();
        }
        programUs.append(double(timer.nsecsElapsed()) / 1e3 / Batch);
        timer.start();
        for (int i = 0; i < Batch; ++i) {
            plainStep(i % steps);
            repaintNow();
        }
        plainUs.append(double(timer.nsecsElapsed()) / 1e3 / Batch);
    }
    for (int r = 0; r < rounds; ++r)
        std::printf("%f %f\n", programUs.at(r), plainUs.at(r));
    return 0;
}

} // namespace

int runChild(int argc, char **argv)
{
    const QByteArray mode(argv[2]);
    const QString program = QString::fromLatin1(argv[3]);
    const long long number = std::atoll(argv[4]);
    if (mode == "start")
        return runStart(program, number, argc, argv);
    if (mode == "switch")
        return runSwitch(program, static_cast<int>(number), argc, argv);
    return 2;
}

} // namespace Bench
