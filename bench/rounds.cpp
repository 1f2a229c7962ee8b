/*
 * Times routines in turns and reports them against the first. Each round adds one figure to every
 * contender's list, so the same index means the same round when appendRows() hands two lists to
 * pairedRow().
 */
#include "rounds.h"

#include <QElapsedTimer>

namespace Bench {

bool interleave(QList<Contender> &contenders, int rounds, int batch)
{
    for (Contender &c : contenders) {
        if (!c.routine())
            return false;
    }
    QElapsedTimer timer;
    for (int r = 0; r < rounds; ++r) {
        for (qsizetype turn = 0; turn < contenders.size(); ++turn) {
            // With three contenders, round 0 runs 0, 1, 2 and round 1 runs 1, 2, 0.
            Contender &c = contenders[(turn + r) % contenders.size()];
            timer.start();
            for (int i = 0; i < batch; ++i) {
                if (!c.routine())
                    return false;
            }
            c.perCallUs.append(double(timer.nsecsElapsed()) / 1e3 / batch);
        }
    }
    return true;
}

void appendRows(const QList<Contender> &contenders, const QString &cost, const QString &unit,
                double scale, QList<Row> *rows)
{
    const auto scaled = [scale](QList<double> values) {
        for (double &v : values)
            v *= scale;
        return values;
    };
    // The list must not be empty; a floor alone gives no rows.
    const QList<double> floor = scaled(contenders.constFirst().perCallUs);
    for (qsizetype i = 1; i < contenders.size(); ++i)
        rows->append(pairedRow(cost, contenders.at(i).program, scaled(contenders.at(i).perCallUs),
                               floor, unit));
}

} // namespace Bench
