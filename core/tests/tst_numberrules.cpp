/*
 * Runs table-driven checks of how NumberRules reads text as a number, rounds a number into a range
 * and shows a number as text. Each _data function fills a table, and Qt Test calls the function of
 * the same name once for each row, fetching the columns by name. The default locale is set to
 * German before the tables run, so a dependence on the user's locale would show up as a failing
 * row.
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
    // The column names and types must match the QFETCH lines in readingRule().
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
    // Blanks, tabs and line feeds are skipped wherever they stand, even between digits or after a
    // sign, so " 4 2" is 42 and not 4.
    QTest::newRow("blanks inside") << u" 4 2"_s << 42.0;
    QTest::newRow("tab and line feed inside") << u"\t1\n2"_s << 12.0;
    QTest::newRow("blank after sign") << u"- 5"_s << -5.0;
    // Reading stops at the first character that cannot continue the number and keeps what came
    // before it. Text with no number at the front gives 0.
    QTest::newRow("trailing letters") << u"42abc"_s << 42.0;
    QTest::newRow("comma stops") << u"1,5"_s << 1.0;
    QTest::newRow("second point stops") << u"1.2.3"_s << 1.2;
    QTest::newRow("double sign") << u"--5"_s << 0.0;
    QTest::newRow("exponent e") << u"1e2"_s << 100.0;
    QTest::newRow("exponent E") << u"1E2"_s << 100.0;
    QTest::newRow("exponent d") << u"1d2"_s << 100.0;
    // D marks an exponent just as E does: 25 times ten to the power -1 is 2.5.
    QTest::newRow("exponent D signed") << u"25D-1"_s << 2.5;
    QTest::newRow("exponent without digits") << u"1e"_s << 1.0;
    QTest::newRow("exponent sign without digits") << u"1e+"_s << 1.0;
    QTest::newRow("non-ASCII digit stops") << u"4\u0663"_s << 4.0;
    QTest::newRow("hex") << u"&H64"_s << 100.0;
    QTest::newRow("hex lower case") << u"&h64"_s << 100.0;
    QTest::newRow("hex with blanks") << u"& H 6 4"_s << 100.0;
    // Hex values that fit in 16 bits are read as signed 16-bit numbers: FFFF is 65535, and 65535 -
    // 65536 = -1. From 10000 up to FFFFFFFF the same happens at 32 bits, and wider values stay
    // positive.
    QTest::newRow("hex 16-bit all ones") << u"&HFFFF"_s << -1.0;
    QTest::newRow("hex 16-bit top bit") << u"&H8000"_s << -32768.0;
    QTest::newRow("hex 16-bit largest") << u"&H7FFF"_s << 32767.0;
    QTest::newRow("hex just past 16 bits") << u"&H10000"_s << 65536.0;
    QTest::newRow("hex 32-bit all ones") << u"&HFFFFFFFF"_s << -1.0;
    QTest::newRow("hex 32-bit top bit") << u"&H80000000"_s << -2147483648.0;
    QTest::newRow("hex wider than 32 bits") << u"&H100000000"_s << 4294967296.0;
    // A 1 with 300 hex zeros is 2 to the power 1200, past the range of a double, so the largest
    // double is expected rather than infinity.
    QTest::newRow("hex far wider than 64 bits") << (u"&H1"_s + QString(300, u'0')) << largest;
    QTest::newRow("hex stops at non-digit") << u"&H1G"_s << 1.0;
    QTest::newRow("hex without digits") << u"&H"_s << 0.0;
    QTest::newRow("octal") << u"&O777"_s << 511.0;
    QTest::newRow("octal 16-bit all ones") << u"&O177777"_s << -1.0;
    QTest::newRow("octal stops at 8") << u"&O78"_s << 7.0;
    QTest::newRow("ampersand alone") << u"&"_s << 0.0;
    QTest::newRow("too large for a double") << u"1e999"_s << largest;
    QTest::newRow("too large, negative") << u"-1e999"_s << -largest;
    // The exponent alone does not decide overflow: 0.001e400 is 1e397, still too large, while
    // 0e999 below stays 0.
    QTest::newRow("too large with fraction") << u"0.001e400"_s << largest;
    QTest::newRow("huge exponent") << u"1e99999999999999999999"_s << largest;
    QTest::newRow("too small for a double") << u"1e-999"_s << 0.0;
    QTest::newRow("zero with huge exponent") << u"0e999"_s << 0.0;
}

void NumberRulesTest::readingRule()
{
    QFETCH(QString, text);
    QFETCH(double, number);
    // QCOMPARE allows doubles a tiny relative difference, but where 0 is expected only a zero
    // passes, of either sign.
    QCOMPARE(NumberRules::numberOfText(text), number);
}

void NumberRulesTest::rounding_data()
{
    QTest::addColumn<double>("number");
    QTest::addColumn<qint64>("rounded");

    // Exact halves go to the even neighbour, so 0.5 gives 0 while 1.5 and 2.5 both give 2.
    QTest::newRow("half to even below") << 0.5 << qint64(0);
    QTest::newRow("half to even above") << 1.5 << qint64(2);
    QTest::newRow("two and a half") << 2.5 << qint64(2);
    QTest::newRow("99.5") << 99.5 << qint64(100);
    QTest::newRow("98.5") << 98.5 << qint64(98);
    QTest::newRow("below half") << 42.49 << qint64(42);
    QTest::newRow("above half") << 42.51 << qint64(43);
    // The limits are 0 and 1000: -0.6 would round to -1 and is raised to 0. Infinity gives the
    // upper limit and NaN the lower.
    QTest::newRow("below the lowest") << -0.6 << qint64(0);
    QTest::newRow("above the highest") << 1000.4 << qint64(1000);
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
    // Under the German locale set above, grouping would give 999.999.999, so this row also checks
    // that no separators appear.
    QCOMPARE(NumberRules::shownNumber(999999999), u"999999999"_s);
    QCOMPARE(NumberRules::shownNumber(-32768), u"-32768"_s);
    QCOMPARE(NumberRules::shownNumber(0), u"0"_s);
}

QTEST_GUILESS_MAIN(NumberRulesTest)
#include "tst_numberrules.moc"
