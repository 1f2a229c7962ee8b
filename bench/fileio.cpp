// Load and save of the three programs against the system calls that would do the job, and
// the reading rule against the standard library's own number parser.

#include "benchsupport.h"
#include "miscfields.h"
#include "numberrules.h"
#include "programstates.h"
#include "rounds.h"
#include "statefile.h"

#include <QElapsedTimer>
#include <QFile>

#include <charconv>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace Qt::StringLiterals;

namespace Bench {
namespace {

// A run of bytes in a state file, counted from the file's start.
struct Span
{
    off_t offset;
    size_t length;
};

// open + one pread per span + close: a load with nothing more.
bool preadFloor(const QByteArray &path, const std::vector<Span> &spans, char *buffer)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    bool ok = true;
    // The spans land one after another, so the buffer must hold the sum of their lengths. After a
    // failed read the rest are skipped through ok. Only a negative result counts as a failure, so
    // a read cut short by the end of the file passes.
    for (const Span &span : spans) {
        ok = ok && ::pread(fd, buffer, span.length, span.offset) >= 0;
        buffer += span.length;
    }
    ::close(fd);
    return ok;
}

// The floor with the checks that every load makes: the file's type and length, whether the
// system would let it be written, and the signature, each by its own call. Beside the pread
// floor it shows what those calls cost, which no change to the load's own code can win back.
bool checkedFloor(const QByteArray &path, const std::vector<Span> &spans, char *buffer)
{
    // O_NONBLOCK keeps the open from waiting if the path is a FIFO, and O_NOCTTY keeps a terminal
    // from becoming the controlling one. The file's type is known only after the fstat below.
    const int fd = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat st = {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    // With an empty path and AT_EMPTY_PATH the question is about the open file itself, and
    // AT_EACCESS asks it for the effective user. The answer stays out of ok: only the cost of the
    // call matters here, and a read-only state is still loadable.
    int writable = ::faccessat(fd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH);
    opaque(writable);
    char head[StateFile::Signature.size()];
    // The signature is read but not compared, since the floor counts system calls only.
    ok = ok && ::pread(fd, head, sizeof head, 0) >= 0;
    for (const Span &span : spans) {
        ok = ok && ::pread(fd, buffer, span.length, span.offset) >= 0;
        buffer += span.length;
    }
    ::close(fd);
    return ok;
}

// Read the file, write it to a temporary file beside it, fsync, rename over it, fsync the
// folder: a whole-file replacement that reaches the disk as a save's does, with nothing more.
bool atomicSaveFloor(const QByteArray &path)
{
    // Static, so that the timed calls don't each allocate and clear 1 MiB. A state of 300 KiB fits
    // in a single read, while 1 GiB takes at least 1024 rounds of the loop.
    static std::vector<char> buffer(1 << 20);
    const QByteArray temporary = path + ".floor";
    const int in = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    const int out = ::open(temporary.constData(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    bool ok = out >= 0;
    while (ok) {
        const ssize_t got = ::read(in, buffer.data(), buffer.size());
        // Zero is the end of the file and ends the copy well; a negative result ends it as a
        // failure.
        if (got <= 0) {
            ok = got == 0;
            break;
        }
        ok = ::write(out, buffer.data(), size_t(got)) == got;
    }
    ::close(in);
    // The data must be on disk before the rename, or a crash could leave the state's name pointing
    // at incomplete contents. If any step up to here fails, the rename is skipped and the state
    // keeps its old contents.
    ok = ok && ::fsync(out) == 0;
    if (out >= 0)
        ::close(out);
    if (!ok || ::rename(temporary.constData(), path.constData()) != 0)
        return false;
    // The rename changes the folder, not the file, so the folder needs its own fsync to make the
    // new name last. The temporary from left() lives until open returns, so its pointer holds for
    // the call.
    const qsizetype slash = path.lastIndexOf('/');
    const int folder =
        ::open(slash > 0 ? path.left(slash).constData() : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    ok = folder >= 0 && ::fsync(folder) == 0;
    if (folder >= 0)
        ::close(folder);
    return ok;
}

// Tries the largest unit first and drops any remainder: 300 << 10 gives "300 KiB" and 10 << 20
// gives "10 MiB".
QString sizeName(qint64 size)
{
    if (size >= 1 << 30)
        return u"%1 GiB"_s.arg(size >> 30);
    if (size >= 1 << 20)
        return u"%1 MiB"_s.arg(size >> 20);
    return u"%1 KiB"_s.arg(size >> 10);
}

} // namespace

void measureFiles(const QString &folder, int rounds, int bigRounds, bool loadsOnly,
                  QList<Row> *rows)
{
    QList<Row> checkRows, saveRows; // after all the loads, so that the table reads by cost
    const qint64 sizes[] = {300 << 10, 10 << 20, qint64(1) << 30};
    std::vector<Span> misc;
    size_t miscBytes = 0;
    // The misc values become one span per field, so the ledgerpad floor makes one pread for each,
    // where the other two programs' floors read one table in one pread.
    for (const MiscField &field : MiscFields::all()) {
        misc.push_back({off_t(field.offset), size_t(field.width())});
        miscBytes += size_t(field.width());
    }
    // Shared by all the floors, so it is as large as the largest of the three loads; preadFloor
    // and checkedFloor write without a bound of their own.
    std::vector<char> buffer(
        std::max({size_t(PartyTable::Size), size_t(PortTable::Size), miscBytes}));

    for (const qint64 size : sizes) {
        const QString path = folder + u"/state-"_s + QString::number(size) + u".zst"_s;
        const QByteArray native = QFile::encodeName(path);
        if (!writeDenseState(path, size)) {
            std::fprintf(stderr, "cannot write %s\n", native.constData());
            continue;
        }
        ProgramStates states(native);
        if (!states.loadAll()) {
            std::fprintf(stderr, "cannot load %s\n", native.constData());
            continue;
        }

        // Runs three contenders in the same rounds: the pread floor, the program's load and the
        // checked floor. The indexes 0, 1 and 2 below depend on that order. Both rows divide by
        // the same pread samples, so they can be compared with each other directly.
        const auto load = [&](const QString &program, const std::vector<Span> &spans,
                              const Routine &routine) {
            QList<Contender> c{{{},
                                [&] {
                                    return preadFloor(native, spans, buffer.data());
                                }},
                               {program, routine},
                               {program, [&] {
                                    return checkedFloor(native, spans, buffer.data());
                                }}};
            if (!interleave(c, rounds, 200))
                std::fprintf(stderr, "a load of %s failed\n", native.constData());
            const QList<double> &floor = c.at(0).perCallUs;
            rows->append(pairedRow(u"load ÷ pread floor, "_s + sizeName(size), program,
                                   c.at(1).perCallUs, floor, u"us"_s));
            checkRows.append(pairedRow(u"checks floor ÷ pread floor, "_s + sizeName(size), program,
                                       c.at(2).perCallUs, floor, u"us"_s));
        };
        load(u"rosterpad"_s, {{Span{PartyTable::Offset, size_t(PartyTable::Size)}}},
             [&] { return states.loadParty(); });
        load(u"ledgerpad"_s, misc, [&] { return states.loadMisc(); });
        load(u"harborpad"_s, {{Span{PortTable::Offset, size_t(PortTable::Size)}}},
             [&] { return states.loadPorts(); });
        // The state is removed before the next size is written, so the folder needn't hold them
        // all at once.
        if (loadsOnly) {
            QFile::remove(path);
            continue;
        }

        // A failure here gives up only this size's save rows; its load rows are already in the
        // table.
        if (!states.saveOnce()) {
            std::fprintf(stderr, "cannot save %s once before the rounds\n", native.constData());
            continue;
        }
        QList<Contender> saves{{{}, [&] {
                                    return atomicSaveFloor(native);
                                }}};
        saves.append(states.saves());
        const bool big = size > (100 << 20);
        // Larger states get fewer rounds. With rounds at 21, the 300 KiB state gets 21, the 10 MiB
        // one max(3, 7) = 7, and the 1 GiB one bigRounds.
        const int saveRounds = big                ? bigRounds
                               : size > (1 << 20) ? std::max(3, rounds / 3)
                                                  : rounds;
        if (!interleave(saves, saveRounds, size > (1 << 20) ? 1 : 5))
            std::fprintf(stderr, "a save of %s failed\n", native.constData());
        // The factor turns microseconds into the row's unit: 2,500,000 us × 1e-6 is 2.5 s, and
        // 2,500 us × 1e-3 is 2.5 ms.
        appendRows(saves, u"save ÷ atomic-save floor, "_s + sizeName(size), big ? u"s"_s : u"ms"_s,
                   big ? 1e-6 : 1e-3, &saveRows);
        QFile::remove(path);
    }
    rows->append(checkRows);
    rows->append(saveRows);
}

void measureReadingRule(int rounds, QList<Row> *rows)
{
    const QList<QString> texts{u"42"_s,  u"100.4"_s, u"&H64"_s,     u" 4 2"_s,
                               u"1e2"_s, u"abc"_s,   u"999999999"_s};
    // The same digits as plain chars: the hexadecimal one in base 16, the blanks left out.
    struct Digits
    {
        std::string text;
        bool hex;
    };
    // Entry for entry the counterpart of texts, so both loops parse the same mix. The hexadecimal
    // text loses its &H because from_chars accepts no prefix: "64" in base 16 gives 100.
    const std::vector<Digits> digits{{"42", false},       {"100.4", false}, {"64", true},
                                     {"42", false},       {"1e2", false},   {"abc", false},
                                     {"999999999", false}};
    constexpr int Batch = 20000;
    QList<double> ruleNs, floorNs;
    QElapsedTimer timer;
    double sink = 0;
    for (int r = 0; r < rounds; ++r) {
        timer.start();
        for (int i = 0; i < Batch; ++i) {
            for (const QString &text : texts) {
                // Hiding the pointer stops the compiler from working out the result of a constant
                // text in advance; hiding v afterwards makes it produce the value on each pass.
                const QString *t = &text;
                opaque(t);
                double v = NumberRules::numberOfText(*t);
                opaque(v);
                sink += v;
            }
        }
        ruleNs.append(double(timer.nsecsElapsed()) / Batch / double(texts.size()));
        timer.start();
        for (int i = 0; i < Batch; ++i) {
            for (const Digits &d : digits) {
                const char *first = d.text.data();
                opaque(first);
                // Starts at 0 because from_chars leaves its target alone when nothing parses, as
                // with "abc".
                double v = 0;
                if (d.hex) {
                    int whole = 0;
                    std::from_chars(first, first + d.text.size(), whole, 16);
                    v = whole;
                } else {
                    std::from_chars(first, first + d.text.size(), v);
                }
                opaque(v);
                sink += v;
            }
        }
        // Nanoseconds per call: the loop's time over 20,000 passes and the 7 texts in each,
        // 140,000 calls in a sample.
        floorNs.append(double(timer.nsecsElapsed()) / Batch / double(digits.size()));
    }
    opaque(sink);
    rows->append(
        pairedRow(u"reading rule ÷ from_chars, a call"_s, u"all"_s, ruleNs, floorNs, u"ns"_s));
}

} // namespace Bench
