// A save in a folder of many files against the same save in an empty one: a save looks only at
// its own state's hidden names, so the crowd should cost it nothing.

#include "benchsupport.h"
#include "miscroutines.h"
#include "statefile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace Bench {
namespace {

// Crowd sets how many files share the folder and also appears in the row's name. Batch saves are
// timed together as one sample, and their time is divided by Batch again.
constexpr int Crowd = 10000;
constexpr int Batch = 5;

// A state of 300 KiB, as every state begins, and its misc values as loaded.
bool makeState(const QString &path, QStringList *texts)
{
    QFile file(path);
    QByteArray bytes(300 << 10, '\0');
    // Fills the state with printable bytes only: the remainder runs from 0 to 42, so the
    // characters run from '0' to 'Z'. Byte 1 is '7', for example, and byte 7 is '6' (49 % 43 = 6).
    for (qsizetype i = 0; i < bytes.size(); ++i)
        bytes[i] = char('0' + (i * 7) % 43);
    bytes.replace(0, StateFile::Signature.size(), StateFile::Signature.toByteArray());
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        return false;
    // Closed before the load, so that whatever QFile still buffers is in the file when it is read
    // back by path.
    file.close();
    QStringList reread;
    const QByteArray native = QFile::encodeName(path);
    // The first load gets the texts that the save needs. The second reads them again from the file
    // as that save left it, and these are what the timed saves pass. A step that fails skips those
    // after it.
    return Process::LoadMisc(native, texts).isDone() &&
           Process::SaveMisc(native, *texts, *texts, SaveCheck::None, &reread).isDone() &&
           Process::LoadMisc(native, texts).isDone();
}

} // namespace

void measureCrowdedFolder(const QString &folder, int rounds, QList<Row> *rows)
{
    const QString empty = folder + u"/empty"_s, crowded = folder + u"/crowded"_s;
    if (!QDir().mkpath(empty) || !QDir().mkpath(crowded)) {
        std::fprintf(stderr, "cannot make the folders of the crowded-folder save\n");
        return;
    }
    // Opening for writing is enough to create each empty file, and the QFile closes at the end of
    // its pass, so descriptors don't pile up.
    for (int i = 0; i < Crowd; ++i) {
        QFile shot(crowded + u"/shot%1.png"_s.arg(i));
        if (!shot.open(QIODevice::WriteOnly)) {
            std::fprintf(stderr, "cannot fill the crowded folder\n");
            return;
        }
    }
    struct Side
    {
        QByteArray path;
        QStringList texts;
        QList<double> perCallUs;
    } sides[2] = {{QFile::encodeName(empty + u"/game.zst"_s), {}, {}},
                  {QFile::encodeName(crowded + u"/game.zst"_s), {}, {}}};
    for (Side &side : sides) {
        if (!makeState(QFile::decodeName(side.path), &side.texts)) {
            std::fprintf(stderr, "cannot save %s once before the rounds\n", side.path.constData());
            return;
        }
    }
    QElapsedTimer timer;
    QStringList reread;
    for (int r = 0; r < rounds; ++r) {
        for (int turn = 0; turn < 2; ++turn) {
            // The order swaps each round: round 0 saves in the empty folder first, round 1 in the
            // crowded one, so neither side always follows the other.
            Side &side = sides[(turn + r) % 2];
            timer.start();
            for (int i = 0; i < Batch; ++i)
                if (!Process::SaveMisc(side.path, side.texts, side.texts, SaveCheck::AgainstLoad,
                                       &reread)
                         .isDone())
                    std::fprintf(stderr, "a save of %s failed\n", side.path.constData());
            // Added even when a save failed, so both lists keep one entry per round and pairedRow
            // matches the same rounds by index.
            side.perCallUs.append(double(timer.nsecsElapsed()) / 1e3 / Batch);
        }
    }
    rows->append(pairedRow(u"save in %1 files ÷ in an empty folder"_s.arg(Crowd), u"ledgerpad"_s,
                           sides[1].perCallUs, sides[0].perCallUs, u"us"_s));
}

} // namespace Bench
