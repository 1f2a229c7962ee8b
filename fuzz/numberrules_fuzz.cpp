// Every text reads as a finite number, every box stores a value within its range, and blanks,
// tabs and line feeds change nothing wherever they stand.

#include "numberrules.h"

#include <QString>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// The maxima of the editors' number boxes, and the port position.
constexpr qint64 Maxima[] = {100, 255, 200, 9999, 999999999, 130};

[[noreturn]] void fail(const char *what, const QString &text)
{
    std::fprintf(stderr, "%s for text \"%s\"\n", what, qUtf8Printable(text));
    std::abort();
}

bool isIgnored(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

// The same number, bit for bit, so that even the sign of a zero must agree.
bool sameNumber(double a, double b)
{
    return std::bit_cast<quint64>(a) == std::bit_cast<quint64>(b);
}

void checkAgrees(const QString &text, const QString &other, double number, const char *what)
{
    if (!sameNumber(NumberRules::numberOfText(other), number))
        fail(what, text);
    for (qint64 max : Maxima) {
        if (NumberRules::storedNumber(other, max) != NumberRules::storedNumber(text, max))
            fail(what, text);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    if (size == 0)
        return 0;
    // The first byte places the ignored characters; the rest is the text.
    const std::uint8_t placing = data[0];
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char *>(data + 1), qsizetype(size - 1));

    const double number = NumberRules::numberOfText(text);
    if (!std::isfinite(number))
        fail("not a finite number", text);
    for (qint64 max : Maxima) {
        const qint64 stored = NumberRules::storedNumber(text, max);
        if (stored < 0 || stored > max)
            fail("stored value out of range", text);
    }

    QString bare = text;
    bare.removeIf(isIgnored);
    checkAgrees(text, bare, number, "removing blanks changes the number");

    // Put one to eight ignored characters at places spread by a small generator.
    QString spread = text;
    quint32 state = placing * 2654435761u + quint32(size);
    for (int i = 0; i < 1 + (placing & 7); ++i) {
        state = state * 1664525u + 1013904223u;
        const qsizetype at = qsizetype((state >> 8) % quint32(spread.size() + 1));
        spread.insert(at, QChar(u" \t\n"[(state >> 4) % 3]));
    }
    checkAgrees(text, spread, number, "inserting blanks changes the number");
    return 0;
}
