// A save of a state that shares its folder with many files against the same save of a state
// alone in its folder. Emulators keep screenshots, battery saves and states side by side, so
// folders of thousands of files are ordinary; a save's cost should not grow with them.

#include "benchsupport.h"
#include "programstates.h"
#include "rounds.h"

#include <QDir>
#include <QFile>

#include <cstdio>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Bench {
namespace {

constexpr int Neighbours = 10'000;
constexpr qint64 StateSize = 300 << 10;

// Empty files of the kinds that an emulator keeps beside its states: their names are what a
// listing of the folder pays for.
bool fillWithNeighbours(const QString &folder)
{
    const QByteArray at = QFile::encodeName(folder) + '/';
    const char *const kinds[] = {"shot-%05d.png", "slot-%05d.zs1", "slot-%05d.srm",
                                 "slot-%05d.cfg"};
    for (int i = 0; i < Neighbours; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, kinds[i % std::size(kinds)], i);
        const int fd =
            ::open((at + name).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0)
            return false;
        ::close(fd);
    }
    return true;
}

// The state in a folder of its own under `parent`, written, loaded and saved once.
bool prepare(const QString &parent, const QString &name, bool crowded,
             std::unique_ptr<ProgramStates> *states)
{
    const QString folder = parent + u'/' + name;
    if (!QDir().mkdir(folder) || (crowded && !fillWithNeighbours(folder)))
        return false;
    const QString path = folder + u"/game.zst"_s;
    *states = std::make_unique<ProgramStates>(QFile::encodeName(path));
    return writeDenseState(path, StateSize) && (*states)->loadAll() && (*states)->saveOnce();
}

} // namespace

void measureCrowdedFolder(const QString &folder, int rounds, QList<Row> *rows)
{
    std::unique_ptr<ProgramStates> alone, crowded;
    if (!prepare(folder, u"alone"_s, false, &alone) ||
        !prepare(folder, u"crowded"_s, true, &crowded)) {
        std::fprintf(stderr, "cannot make the folders of the crowded-folder row\n");
        return;
    }
    const QList<Contender> aloneSaves = alone->saves();
    const QList<Contender> crowdedSaves = crowded->saves();
    for (qsizetype p = 0; p < crowdedSaves.size(); ++p) {
        QList<Contender> pair{{{}, aloneSaves.at(p).routine}, crowdedSaves.at(p)};
        if (!interleave(pair, rounds, 5))
            std::fprintf(stderr, "a save of %s failed\n", qPrintable(pair.at(1).program));
        appendRows(pair, u"save beside 10,000 files ÷ alone, 300 KiB"_s, u"ms"_s, 1e-3, rows);
    }
}

} // namespace Bench
