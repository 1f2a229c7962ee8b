#include "numberrules.h"

#include <QtNumeric>

#include <array>
#include <charconv>
#include <cmath>
#include <limits>

namespace NumberRules {
namespace {

// Walks a text as the reading rule sees it: blanks, tabs and line feeds are not there, and
// the end of the text reads as a character that continues no number.
class Reader
{
public:
    explicit Reader(QStringView text) : m_at(text.utf16()), m_end(m_at + text.size()) {}

    char16_t peek()
    {
        // One comparison passes over every character that is not ignored.
        while (m_at != m_end && *m_at <= u' ' &&
               (*m_at == u' ' || *m_at == u'\t' || *m_at == u'\n'))
            ++m_at;
        return m_at != m_end ? *m_at : u'\0';
    }
    void skip() { ++m_at; }
    char16_t next()
    {
        ++m_at;
        return peek();
    }
    const char16_t *position() const { return m_at; }

private:
    const char16_t *m_at;
    const char16_t *m_end;
};

bool isDecimalDigit(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

int digitValue(char16_t c)
{
    if (isDecimalDigit(c))
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return 99;
}

qint64 saturatedSum(qint64 a, qint64 b)
{
    qint64 sum = 0;
    if (qAddOverflow(a, b, &sum))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return sum;
}

double radixNumber(Reader &reader, int radix)
{
    double value = 0;
    quint64 exact = 0;
    bool fitsExactly = true;
    for (int digit = digitValue(reader.peek()); digit < radix; digit = digitValue(reader.peek())) {
        reader.skip();
        value = value * radix + digit;
        if (exact > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(radix))
            fitsExactly = false;
        else
            exact = exact * quint64(radix) + quint64(digit);
    }
    if (!fitsExactly)
        return std::isfinite(value) ? value : std::numeric_limits<double>::max();
    if (exact <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(exact));
    if (exact <= 0xFFFFFFFF)
        return static_cast<qint32>(static_cast<quint32>(exact));
    return static_cast<double>(exact);
}

// A decimal number as 0.d1d2...dn times ten to `magnitude`, where d1 is not zero and dn is
// the last digit that is not zero. The magnitude is counted, not left to the conversion,
// so that text of any length reads right: whether a number is in range depends on every
// digit before the point, every zero after it and an exponent of any length.
struct Decimal
{
    bool negative = false;
    bool isZero = true;
    const char16_t *firstDigit = nullptr; // d1 in the text
    qint64 digitCount = 0;                // n
    qint64 magnitude = 0;
    quint64 leadingDigits = 0; // d1...dn as a whole number, where n <= 19
};

// Reads the optional exponent after a mantissa; without digits there is none.
qint64 exponentOf(Reader &reader)
{
    const char16_t letter = reader.peek();
    if (letter != u'e' && letter != u'E' && letter != u'd' && letter != u'D')
        return 0;
    reader.skip();
    const bool negative = reader.peek() == u'-';
    if (reader.peek() == u'+' || negative)
        reader.skip();
    // Far beyond any exponent a double can tell apart, and ten times it still fits in 64
    // bits, so an exponent of any length saturates here.
    constexpr qint64 Limit = qint64(1) << 58;
    qint64 exponent = 0;
    for (char16_t c = reader.peek(); isDecimalDigit(c); c = reader.next())
        exponent = exponent < Limit ? exponent * 10 + (c - u'0') : Limit;
    return negative ? -exponent : exponent;
}

// Takes the digits of one part of a mantissa, from d1 on.
struct DigitRun
{
    const char16_t *first = nullptr;
    qint64 count = 0;       // digits from d1 on, the last ones zero or not
    qint64 lastNonZero = 0; // n
    quint64 digits = 0;     // the first 19 of them as a whole number
    quint64 leadingDigits = 0;

    char16_t take(Reader &reader, char16_t c)
    {
        if (!first && isDecimalDigit(c))
            first = reader.position();
        for (; isDecimalDigit(c); c = reader.next()) {
            ++count;
            if (count <= 19)
                digits = digits * 10 + (c - u'0');
            if (c != u'0') {
                lastNonZero = count;
                leadingDigits = digits;
            }
        }
        return c;
    }
};

// Returns false for a text without a leading number.
bool scanDecimal(Reader &reader, Decimal *number)
{
    char16_t c = reader.peek();
    number->negative = c == u'-';
    if (c == u'+' || c == u'-')
        c = reader.next();
    bool seenDigit = false;
    for (; c == u'0'; c = reader.next())
        seenDigit = true;
    DigitRun run;
    c = run.take(reader, c);
    const qint64 wholeDigits = run.count;
    qint64 fractionZeros = 0;
    if (c == u'.') {
        c = reader.next();
        if (wholeDigits == 0) {
            for (; c == u'0'; c = reader.next())
                ++fractionZeros;
        }
        c = run.take(reader, c);
    }
    if (!seenDigit && run.count == 0 && fractionZeros == 0)
        return false;
    const qint64 exponent = exponentOf(reader);
    if (run.count == 0)
        return true;
    number->isZero = false;
    number->firstDigit = run.first;
    number->digitCount = run.lastNonZero;
    number->leadingDigits = run.leadingDigits;
    number->magnitude = saturatedSum(wholeDigits > 0 ? wholeDigits : -fractionZeros, exponent);
    return true;
}

// Enough digits to round to the nearest double whatever follows them: every value halfway
// between two doubles has at most 767 significant digits.
constexpr qint64 KeptDigits = 780;

double slowDecimal(const Decimal &number)
{
    std::array<char, KeptDigits + 32> text;
    char *out = text.data();
    // Every one of the digitCount digits lies in the text, so the walk ends inside it; the
    // point and ignored characters between them are passed over.
    qint64 taken = 0;
    bool stickyDigit = false;
    for (const char16_t *at = number.firstDigit; taken < number.digitCount; ++at) {
        if (!isDecimalDigit(*at))
            continue;
        if (taken < KeptDigits)
            *out++ = static_cast<char>(*at);
        else if (*at != u'0')
            stickyDigit = true;
        ++taken;
    }
    qint64 kept = std::min(number.digitCount, KeptDigits);
    if (stickyDigit) {
        *out++ = '1';
        ++kept;
    }
    *out++ = 'e';
    out = std::to_chars(out, text.data() + text.size(), number.magnitude - kept).ptr;
    double value = 0;
    const auto result = std::from_chars(text.data(), out, value);
    if (result.ec == std::errc::result_out_of_range)
        return number.magnitude > 0 ? std::numeric_limits<double>::max() : 0.0;
    return value;
}

double decimalNumber(Reader &reader)
{
    Decimal number;
    if (!scanDecimal(reader, &number))
        return 0;
    double value = 0;
    if (number.isZero || number.magnitude < -323) {
        value = 0;
    } else if (number.magnitude > 309) {
        value = std::numeric_limits<double>::max();
    } else if (const qint64 scale = number.magnitude - number.digitCount;
               number.digitCount <= 19 && number.leadingDigits <= (quint64(1) << 53) &&
               scale >= -22 && scale <= 22) {
        // Both operands are exact, so one multiplication or division rounds correctly.
        static constexpr double Powers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                            1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                            1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
        const double digits = static_cast<double>(number.leadingDigits);
        value = scale >= 0 ? digits * Powers[scale] : digits / Powers[-scale];
    } else {
        value = slowDecimal(number);
    }
    return number.negative ? -value : value;
}

} // namespace

double numberOfText(QStringView text)
{
    Reader reader(text);
    if (reader.peek() == u'&') {
        Reader afterAmpersand = reader;
        afterAmpersand.skip();
        const char16_t kind = afterAmpersand.peek();
        if (kind == u'h' || kind == u'H' || kind == u'o' || kind == u'O') {
            afterAmpersand.skip();
            return radixNumber(afterAmpersand, kind == u'h' || kind == u'H' ? 16 : 8);
        }
        return 0;
    }
    return decimalNumber(reader);
}

qint64 roundedNumber(double number, qint64 lowest, qint64 highest)
{
    // rint rounds to the even neighbour under the default rounding mode.
    const double rounded = std::rint(number);
    if (!(rounded >= static_cast<double>(lowest)))
        return lowest;
    if (rounded >= static_cast<double>(highest))
        return highest;
    return static_cast<qint64>(rounded);
}

qint64 storedNumber(QStringView text, qint64 max)
{
    return roundedNumber(numberOfText(text), 0, max);
}

QString shownNumber(qint64 value)
{
    return QString::number(value);
}

} // namespace NumberRules
