/*
 * Turns typed text into numbers and numbers into text. numberOfText() drops blanks, then hands
 * text that starts with &H or &O to radixNumber() and the rest to decimalNumber(); both read as
 * far as the text makes a number and ignore what follows. roundedNumber() rounds and clamps to a
 * range, and storedNumber() joins the two steps for values from 0 up.
 */
#include "numberrules.h"

#include <QByteArray>

#include <charconv>
#include <cmath>
#include <limits>

namespace NumberRules {
namespace {

// Blanks go wherever they stand, so "1 2" reads as 12.
bool isIgnored(QChar c)
{
    return c == u' ' || c == u'\t' || c == u'\n';
}

int digitValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    // Above both radixes in use, so the digit loop ends here.
    return 99;
}

// Characters outside ASCII can never continue a number, so they become a stop mark.
QByteArray significantAscii(QStringView text)
{
    QByteArray ascii;
    ascii.reserve(text.size());
    for (QChar c : text) {
        if (isIgnored(c))
            continue;
        ascii.append(c.unicode() < 0x80 ? static_cast<char>(c.unicode()) : '\x7f');
    }
    return ascii;
}

// Keeps the value twice: `value` as a double, which may round, and `exact` as an integer for as
// long as it fits 64 bits.
double radixNumber(const char *digits, const char *end, int radix)
{
    double value = 0;
    quint64 exact = 0;
    bool fitsExactly = true;
    for (const char *p = digits; p != end && digitValue(*p) < radix; ++p) {
        const int digit = digitValue(*p);
        value = value * radix + digit;
        // Tested before multiplying, since an unsigned product would wrap silently. After one
        // digit that does not fit, the double is the result.
        if (exact > (std::numeric_limits<quint64>::max() - quint64(digit)) / quint64(radix))
            fitsExactly = false;
        else
            exact = exact * quint64(radix) + quint64(digit);
    }
    if (!fitsExactly)
        return std::isfinite(value) ? value : std::numeric_limits<double>::max();
    // Small values are read as signed 16-bit numbers: &H7FFF gives 32767 and &HFFFF gives -1. The
    // value decides, not the count of digits, so &H0000FFFF is -1 too.
    if (exact <= 0xFFFF)
        return static_cast<qint16>(static_cast<quint16>(exact));
    // The same with 32 bits: &H10000 gives 65536 and &HFFFFFFFF gives -1, while &H100000000 stays
    // 4294967296.
    if (exact <= 0xFFFFFFFF)
        return static_cast<qint32>(static_cast<quint32>(exact));
    return static_cast<double>(exact);
}

// Copies the number into a form that std::from_chars takes, which knows neither a leading plus nor
// a "d" exponent. The sign is kept aside and put back at the end.
double decimalNumber(const char *begin, const char *end)
{
    // Find how far the number runs: sign, digits, "." digits, exponent with digits.
    const char *p = begin;
    const bool negative = p != end && *p == '-';
    if (p != end && (*p == '+' || *p == '-'))
        ++p;
    const char *mantissa = p;
    qint64 magnitude = 0; // decimal exponent of the leading digit, for range failures
    bool seenNonZero = false;
    qint64 leadingFractionZeros = 0;
    while (p != end && *p >= '0' && *p <= '9') {
        if (*p != '0' || seenNonZero) {
            seenNonZero = true;
            ++magnitude;
        }
        ++p;
    }
    if (p != end && *p == '.') {
        ++p;
        while (p != end && *p >= '0' && *p <= '9') {
            if (!seenNonZero) {
                if (*p == '0')
                    ++leadingFractionZeros;
                else
                    seenNonZero = true;
            }
            ++p;
        }
    }
    const qsizetype mantissaLength = p - mantissa;
    // Text without a digit, such as "-" or ".", counts as zero.
    if (mantissaLength == 0 || (mantissaLength == 1 && *mantissa == '.'))
        return 0;

    QByteArray number(mantissa, mantissaLength);
    qint64 exponent = 0;
    if (p != end && (*p == 'e' || *p == 'E' || *p == 'd' || *p == 'D')) {
        const char *q = p + 1;
        const bool negativeExponent = q != end && *q == '-';
        if (q != end && (*q == '+' || *q == '-'))
            ++q;
        // An exponent letter without digits is left out, so "5e+" reads as 5.
        if (q != end && *q >= '0' && *q <= '9') {
            number.append('e');
            if (negativeExponent)
                number.append('-');
            const char *digits = q;
            while (q != end && *q >= '0' && *q <= '9') {
                // Stops growing at six digits, which keeps the sum below from overflowing;
                // `number` still gets all the digits.
                if (exponent < 100000)
                    exponent = exponent * 10 + (*q - '0');
                ++q;
            }
            number.append(digits, q - digits);
            if (negativeExponent)
                exponent = -exponent;
        }
    }

    double value = 0;
    const auto [last, error] =
        std::from_chars(number.constBegin(), number.constEnd(), value, std::chars_format::general);
    Q_UNUSED(last);
    // from_chars does not tell too large from too small, so the decimal exponent does. "1e400" has
    // 1 + 400 above zero and gives the largest double; "0.001e-400" has -400 - 2 below zero and
    // gives 0.
    if (error == std::errc::result_out_of_range) {
        if (!seenNonZero)
            value = 0;
        else if (magnitude > 0 ? magnitude + exponent > 0 : exponent - leadingFractionZeros > 0)
            value = std::numeric_limits<double>::max();
        else
            value = 0;
    } else if (error != std::errc()) {
        value = 0;
    }
    return negative ? -value : value;
}

} // namespace

double numberOfText(QStringView text)
{
    const QByteArray ascii = significantAscii(text);
    const char *begin = ascii.constBegin();
    const char *end = ascii.constEnd();
    if (ascii.size() >= 2 && ascii.at(0) == '&') {
        const char kind = ascii.at(1);
        if (kind == 'h' || kind == 'H')
            return radixNumber(begin + 2, end, 16);
        if (kind == 'o' || kind == 'O')
            return radixNumber(begin + 2, end, 8);
    }
    return decimalNumber(begin, end);
}

qint64 roundedNumber(double number, qint64 lowest, qint64 highest)
{
    // rint rounds to the even neighbour under the default rounding mode.
    const double rounded = std::rint(number);
    // Negated so that NaN, which fails every comparison, also gives `lowest`.
    if (!(rounded >= static_cast<double>(lowest)))
        return lowest;
    // Checked before the cast, because converting a double outside the range of qint64 is
    // undefined.
    if (rounded >= static_cast<double>(highest))
        return highest;
    return static_cast<qint64>(rounded);
}

// With a `max` of 255, "300" gives 255, "-5" gives 0 and "2.5" gives 2.
qint64 storedNumber(QStringView text, qint64 max)
{
    return roundedNumber(numberOfText(text), 0, max);
}

QString shownNumber(qint64 value)
{
    return QString::number(value);
}

} // namespace NumberRules
