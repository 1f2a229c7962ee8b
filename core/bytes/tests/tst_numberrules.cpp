/*
 * Checks how NumberRules turns typed text into a double, rounds a double into a range and shows a
 * whole number. readingRule() and rounding() run once for each row of their _data() functions.
 * Text is read from the left up to the first character that does not fit, and what was read so far
 * counts, or 0 where that has no digits. Values beyond the range of a double end at the largest
 * finite one, not at infinity.
 */
#include "numberrules.h"

#include <QLocale>
#include <QTest>

#include <limits>

using namespace Qt::StringLiterals;

class NumberRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this once before the first test, so the locale also holds for shownNumber(),
    // where German grouping would give 999.999.999.
    void initTestCase()
    {
        // A comma-decimal locale must not change how "." reads.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    }

    void readingRule_data();
    void readingRule();
    void rounding_data();
    void rounding();
    void shownNumber();
};

void NumberRulesTest::readingRule_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("number");

    const double largest = std::numeric_limits<double>::max();
    QTest::newRow("empty") << QString() << 0.0;
    QTest::newRow("letters") << u"abc"_s << 0.0;
    QTest::newRow("whole") << u"150"_s << 150.0;
    QTest::newRow("negative") << u"-3"_s << -3.0;
    QTest::newRow("plus sign") << u"+7"_s << 7.0;
    QTest::newRow("fraction") << u"100.4"_s << 100.4;
    QTest::newRow("fraction only") << u".5"_s << 0.5;
    QTest::newRow("negative fraction only") << u"-.5"_s << -0.5;
    QTest::newRow("point without digits") << u"5."_s << 5.0;
    QTest::newRow("lone point") << u"."_s << 0.0;
    QTest::newRow("lone sign") << u"-"_s << 0.0;
    // Blanks are skipped wherever they stand, so 4 and 2 join into 42.
    QTest::newRow("blanks inside") << u" 4 2"_s << 42.0;
    QTest::newRow("tab and line feed inside") << u"\t1\n2"_s << 12.0;
    QTest::newRow("blank after sign") << u"- 5"_s << -5.0;
    QTest::newRow("trailing letters") << u"42abc"_s << 42.0;
    QTest::newRow("comma stops") << u"1,5"_s << 1.0;
    QTest::newRow("second point stops") << u"1.2.3"_s << 1.2;
    // Only one sign is taken; the second stops the reading before any digit, which leaves 0.
    QTest::newRow("double sign") << u"--5"_s << 0.0;
    QTest::newRow("exponent e") << u"1e2"_s << 100.0;
    QTest::newRow("exponent E") << u"1E2"_s << 100.0;
    QTest::newRow("exponent d") << u"1d2"_s << 100.0;
    QTest::newRow("exponent D signed") << u"25D-1"_s << 2.5;
    // An exponent mark without digits after it is dropped, and the number before it stays.
    QTest::newRow("exponent without digits") << u"1e"_s << 1.0;
    QTest::newRow("exponent sign without digits") << u"1e+"_s << 1.0;
    QTest::newRow("non-ASCII digit stops") << u"4\u0663"_s << 4.0;
    QTest::newRow("hex") << u"&H64"_s << 100.0;
    QTest::newRow("hex lower case") << u"&h64"_s << 100.0;
    QTest::newRow("hex with blanks") << u"& H 6 4"_s << 100.0;
    // Values that fit 16 bits are read as signed 16-bit, so 65535 becomes 65535 - 65536 = -1.
    // Wider ones up to 32 bits are read as signed 32-bit, so 0x10000 stays 65536, and past 32 bits
    // the value is taken as it is.
    QTest::newRow("hex 16-bit all ones") << u"&HFFFF"_s << -1.0;
    QTest::newRow("hex 16-bit top bit") << u"&H8000"_s << -32768.0;
    QTest::newRow("hex 16-bit largest") << u"&H7FFF"_s << 32767.0;
    QTest::newRow("hex just past 16 bits") << u"&H10000"_s << 65536.0;
    QTest::newRow("hex 32-bit all ones") << u"&HFFFFFFFF"_s << -1.0;
    QTest::newRow("hex 32-bit top bit") << u"&H80000000"_s << -2147483648.0;
    QTest::newRow("hex wider than 32 bits") << u"&H100000000"_s << 4294967296.0;
    // The value is 16^300, or 2^1200, while doubles end just under 2^1024.
    QTest::newRow("hex far wider than 64 bits") << (u"&H1"_s + QString(300, u'0')) << largest;
    QTest::newRow("hex stops at non-digit") << u"&H1G"_s << 1.0;
    QTest::newRow("hex without digits") << u"&H"_s << 0.0;
    QTest::newRow("octal") << u"&O777"_s << 511.0;
    QTest::newRow("octal 16-bit all ones") << u"&O177777"_s << -1.0;
    QTest::newRow("octal stops at 8") << u"&O78"_s << 7.0;
    QTest::newRow("ampersand alone") << u"&"_s << 0.0;
    QTest::newRow("too large for a double") << u"1e999"_s << largest;
    QTest::newRow("too large, negative") << u"-1e999"_s << -largest;
    // The whole value decides, here 1e397, not the exponent or the digits alone.
    QTest::newRow("too large with fraction") << u"0.001e400"_s << largest;
    QTest::newRow("huge exponent") << u"1e99999999999999999999"_s << largest;
    QTest::newRow("too small for a double") << u"1e-999"_s << 0.0;
    // Zero stays zero under any exponent, so a large exponent must not by itself lead to the
    // largest double.
    QTest::newRow("zero with huge exponent") << u"0e999"_s << 0.0;
    QTest::newRow("exponent with leading zeros") << u"1e0000000000000000000000002"_s << 100.0;
    QTest::newRow("exponent with blanks") << u"1 e - 0 0 2"_s << 0.01;
    QTest::newRow("blanks around the point") << u"0 . 0 0 1 e 3"_s << 1.0;
    QTest::newRow("largest finite") << u"1.7976931348623157e308"_s << largest;
    // 2e308 is above the largest double, about 1.798e308, while the next row has the same 309
    // digits and is in range, so a count of digits cannot decide.
    QTest::newRow("just past the largest") << (u"2"_s + QString(308, u'0')) << largest;
    QTest::newRow("309 whole digits in range") << (u"1"_s + QString(308, u'0')) << 1e308;
    QTest::newRow("smallest subnormal")
        << u"4.9406564584124654e-324"_s << std::numeric_limits<double>::denorm_min();
    // Half of the smallest subnormal is about 2.47e-324: 2.5e-324 lies above that and rounds up,
    // 2.4e-324 lies below and becomes 0.
    QTest::newRow("rounds up to the smallest subnormal")
        << u"2.5e-324"_s << std::numeric_limits<double>::denorm_min();
    QTest::newRow("rounds down to zero") << u"2.4e-324"_s << 0.0;
    QTest::newRow("twenty digits") << u"12345678901234567890"_s << 12345678901234567890.0;
    // 2^53 is 9007199254740992, and from there on doubles are 2 apart. This number lies halfway
    // between the ones ending in 992 and 994, and goes to 992, whose last bit is even.
    QTest::newRow("past 2^53, ties to even") << u"9007199254740993"_s << 9007199254740992.0;
    QTest::newRow("inexact power of ten") << u"1e23"_s << 1e23;
    QTest::newRow("small inexact") << u"3e-23"_s << 3e-23;

    // Text far longer than any box allows: where a number's range ends depends on every digit
    // before the point and every zero after it, and an exponent may have any length.
    const QString zeros150k(150000, u'0');
    const QString zeros200k(200000, u'0');
    QTest::newRow("many zeros after the point, huge exponent")
        << (u"0."_s + zeros200k + u"1e100000000"_s) << largest;
    QTest::newRow("many zeros after the point, huge exponent, negative")
        << (u"-0."_s + zeros200k + u"1e100000000"_s) << -largest;
    // The digits 15 start at decimal place 200001, so the value is 1.5e-200001 times 1e200001.
    QTest::newRow("many zeros after the point, exponent that brings it back")
        << (u"0."_s + zeros200k + u"15e200001"_s) << 1.5;
    QTest::newRow("many zeros after the point, no exponent")
        << (u"0."_s + zeros200k + u"1"_s) << 0.0;
    QTest::newRow("many whole digits, very small exponent")
        << (u"1"_s + zeros150k + u"e-1000000"_s) << 0.0;
    QTest::newRow("many whole digits, exponent that brings it back")
        << (u"1"_s + zeros150k + u"e-149990"_s) << 1e10;
    QTest::newRow("many whole digits, no exponent") << (u"1"_s + zeros150k) << largest;
    // 25 and 150000 zeros make 2.5e150001, which the exponent brings back to 2.5; the .5 is far
    // too small to count.
    QTest::newRow("many whole digits, fraction and exponent")
        << (u"25"_s + zeros150k + u".5e-150001"_s) << 2.5;
    QTest::newRow("exponent of many digits") << (u"1e-"_s + zeros200k + u"1"_s) << 0.1;
    QTest::newRow("many zeros only")
        << (u"0"_s + zeros200k + u".0"_s + zeros200k + u"e99999"_s) << 0.0;
    // Leading zeros do not add to the width, so this is still the 16-bit value 0x64.
    QTest::newRow("hex after many zeros") << (u"&H"_s + zeros200k + u"64"_s) << 100.0;

    // Past the digits that decide the rounding, any digit that is not zero still tips a value
    // that is exactly halfway between two doubles.
    const QString halfPastOne = u"1.00000000000000011102230246251565404236316680908203125"_s;
    // The text is 1 + 2^-53, halfway between 1 and the next double, 1 + 2^-52. The tie goes to 1,
    // whose last bit is even; in the next row a 1 after a thousand more zeros tips it upwards.
    QTest::newRow("halfway between doubles ties to even") << halfPastOne << 1.0;
    QTest::newRow("just past halfway, far down") << (halfPastOne + QString(1000, u'0') + u"1"_s)
                                                 << 1.0 + std::numeric_limits<double>::epsilon();
    QTest::newRow("a thousand threes") << (u"0."_s + QString(1000, u'3')) << 1.0 / 3.0;
}

void NumberRulesTest::readingRule()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    // Exactly: QCOMPARE on doubles is fuzzy, and rounding faults live in the last bit.
    const double read = NumberRules::numberOfText(text);
    // With 17 significant digits any two different doubles print differently, so a fault in the
    // last bit shows in the message.
    QVERIFY2(read == number,
             qPrintable(u"read %1, expected %2"_s.arg(read, 0, 'g', 17).arg(number, 0, 'g', 17)));
}

void NumberRulesTest::rounding_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("rounded");

    // Halves go to the even neighbour: 0.5 to 0, 1.5 and 2.5 to 2, 98.5 to 98 but 99.5 to 100.
    QTest::newRow("half to even below") << 0.5 << qint64(0);
    QTest::newRow("half to even above") << 1.5 << qint64(2);
    QTest::newRow("two and a half") << 2.5 << qint64(2);
    QTest::newRow("99.5") << 99.5 << qint64(100);
    QTest::newRow("98.5") << 98.5 << qint64(98);
    QTest::newRow("below half") << 42.49 << qint64(42);
    QTest::newRow("above half") << 42.51 << qint64(43);
    // -0.6 would round to -1 and is held at the lower bound, 0.
    QTest::newRow("below the lowest") << -0.6 << qint64(0);
    QTest::newRow("above the highest") << 1000.4 << qint64(1000);
    // The bounds must take effect before the conversion to an integer, since converting a double
    // outside the range of qint64 is undefined in C++.
    QTest::newRow("largest double") << std::numeric_limits<double>::max() << qint64(1000);
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << qint64(1000);
    QTest::newRow("not a number") << std::numeric_limits<double>::quiet_NaN() << qint64(0);
}

void NumberRulesTest::rounding()
{
    QFETCH(double, number);
    QFETCH(qint64, rounded);
    QCOMPARE(NumberRules::roundedNumber(number, 0, 1000), rounded);
}

void NumberRulesTest::shownNumber()
{
    QCOMPARE(NumberRules::shownNumber(999999999), u"999999999"_s);
    QCOMPARE(NumberRules::shownNumber(-32768), u"-32768"_s);
    QCOMPARE(NumberRules::shownNumber(0), u"0"_s);
}

QTEST_GUILESS_MAIN(NumberRulesTest)
#include "tst_numberrules.moc"
