#pragma once

#include <QList>
#include <QString>

#include <algorithm>
#include <ctime>

// What the parent and its children share: one clock, and how figures are summed up.
namespace Bench {

// CLOCK_MONOTONIC is the same clock in every process, so a child can measure from the
// moment its parent started it.
inline qint64 nowNs()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return qint64(ts.tv_sec) * 1'000'000'000 + ts.tv_nsec;
}

inline double median(QList<double> values)
{
    if (values.isEmpty())
        return 0;
    std::sort(values.begin(), values.end());
    const qsizetype mid = values.size() / 2;
    return values.size() % 2 ? values.at(mid) : (values.at(mid - 1) + values.at(mid)) / 2;
}

// Keeps the compiler from folding a computation whose inputs it could see.
template <typename T> inline void opaque(T &value)
{
    asm volatile("" : "+r,m"(value) : : "memory");
}

// The programs as the children know them; "floor" is the text floor.
inline const QStringList &startPrograms()
{
    static const QStringList programs{QStringLiteral("floor"), QStringLiteral("rosterpad"),
                                      QStringLiteral("ledgerpad"), QStringLiteral("harborpad")};
    return programs;
}

// A child's entry: `--child start <program> <parent's start ns>` or
// `--child switch <rosterpad|harborpad> <rounds>`.
int runChild(int argc, char **argv);

// One line of the table. The ratio is the median of each round's own ratio, measured ÷
// floor, so that a machine that speeds up or slows down during a run moves both sides of
// each ratio alike; the spread is half the interquartile range of those ratios, which shows
// how far one run can be trusted. Measured and floor are the medians of their samples.
struct Row
{
    QString cost;
    QString program;
    double measured = 0;
    double floor = 0;
    double ratio = 0; // measured - floor where the row shows a difference
    double spread = 0;
    QString unit;            // of measured and floor
    bool difference = false; // the ratio column shows measured - floor, not measured / floor
};

inline double halfInterquartile(QList<double> values)
{
    if (values.size() < 2)
        return 0;
    std::sort(values.begin(), values.end());
    const auto at = [&values](double q) {
        const double index = q * double(values.size() - 1);
        const qsizetype low = qsizetype(index);
        const qsizetype high = std::min(low + 1, values.size() - 1);
        return values.at(low) + (values.at(high) - values.at(low)) * (index - double(low));
    };
    return (at(0.75) - at(0.25)) / 2;
}

// A row from samples taken in the same rounds: measured.at(r) beside floor.at(r).
inline Row pairedRow(const QString &cost, const QString &program, const QList<double> &measured,
                     const QList<double> &floor, const QString &unit, bool difference = false)
{
    QList<double> pairs;
    for (qsizetype r = 0; r < std::min(measured.size(), floor.size()); ++r)
        pairs.append(difference ? measured.at(r) - floor.at(r) : measured.at(r) / floor.at(r));
    return {cost,          program,       median(measured),
            median(floor), median(pairs), halfInterquartile(pairs),
            unit,          difference};
}

// Load and save of the three programs against system-call floors; the reading rule against
// std::from_chars. Each appends rows to the table it is given; `loadsOnly` leaves the saves out.
void measureFiles(const QString &folder, int rounds, int bigRounds, bool loadsOnly,
                  QList<Row> *rows);
void measureReadingRule(int rounds, QList<Row> *rows);
// A save in a folder of 10,000 files against the same save in an empty folder.
void measureCrowdedFolder(const QString &folder, int rounds, QList<Row> *rows);

} // namespace Bench
