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

// Load and save of the three programs against system-call floors; the reading rule against
// std::from_chars. Each appends rows to the table it is given.
struct Row
{
    QString cost;
    QString program;
    double measured = 0;
    double floor = 0;
    QString unit;            // of measured and floor
    bool difference = false; // the ratio column shows measured - floor, not measured / floor
};

void measureFiles(const QString &folder, int rounds, int bigRounds, QList<Row> *rows);
void measureReadingRule(int rounds, QList<Row> *rows);

} // namespace Bench
