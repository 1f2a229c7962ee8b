#pragma once

#include "benchsupport.h"

#include <functional>

// Routines timed in interleaved rounds against a floor.
namespace Bench {

// One measured routine; false where it failed, which spoils the figures and is reported.
using Routine = std::function<bool()>;

struct Contender
{
    QString program; // empty for the floor
    Routine routine;
    QList<double> perCallUs = {};
};

// Runs the floor (the first) and each contender in turn, `rounds` times, `batch` calls a turn;
// the turns rotate, so that none always follows the same one. An untimed call of each comes
// first, so that no one pays alone for the file cache and the first use of its code.
bool interleave(QList<Contender> &contenders, int rounds, int batch);

// A row for each contender after the first against the first, its figures times `scale`.
void appendRows(const QList<Contender> &contenders, const QString &cost, const QString &unit,
                double scale, QList<Row> *rows);

} // namespace Bench
