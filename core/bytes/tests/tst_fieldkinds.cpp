/*
 * Checks how 13-byte text fields and little-endian numbers pass between raw bytes and the values
 * shown for them. Three of the tests take their rows from a _data() function of the same name,
 * which Qt Test runs first, and then run once for each row. shownText() and fixedTextFrom() are
 * also run one after the other to show that no byte but NUL is lost, while SpacesToNul() is
 * checked on its own.
 */
#include "fieldkinds.h"

#include <QTest>

using namespace FieldKinds;
using namespace Qt::StringLiterals;

class FieldKindsTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void integersAreLittleEndianAndSigned();
    void shownTextEndsAtFirstNul_data();
    void shownTextEndsAtFirstNul();
    void fixedTextIsPaddedAndCut_data();
    void fixedTextIsPaddedAndCut();
    void everyNonNulByteSurvivesShowAndStore();
    void spacesToNul_data();
    void spacesToNul();
};

void FieldKindsTest::integersAreLittleEndianAndSigned()
{
    const QByteArray bytes = QByteArray::fromHex("ffff"
                                                 "ffc99a3b"
                                                 "0f27"
                                                 "80");
    // 0xffff reads as -1, and ff c9 9a 3b is 0x3b9ac9ff, which is 999999999. The 32-bit value
    // starts at offset 2, so reading and writing must work at offsets that are not multiples of
    // four.
    QCOMPARE(readInt16(bytes, 0), qint16(-1));
    QCOMPARE(readInt32(bytes, 2), qint32(999999999));
    QCOMPARE(readInt16(bytes, 6), qint16(9999));
    QCOMPARE(readByte(bytes, 8), quint8(0x80));

    QByteArray written(9, '\0');
    writeInt16(written, 0, -1);
    writeInt32(written, 2, 999999999);
    writeInt16(written, 6, 9999);
    writeByte(written, 8, 0x80);
    QCOMPARE(written, bytes);
}

void FieldKindsTest::shownTextEndsAtFirstNul_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QString>("shown");
    // A literal that holds a NUL needs its length of 13 passed, since QByteArray would otherwise
    // end it at the first NUL.
    QTest::newRow("NUL padding") << QByteArray("Lisboa\0\0\0\0\0\0\0", 13) << u"Lisboa"_s;
    QTest::newRow("bytes after NUL") << QByteArray("AB\0CDEFGHIJKL", 13) << u"AB"_s;
    QTest::newRow("all thirteen") << QByteArray("Constantinopl") << u"Constantinopl"_s;
    QTest::newRow("space padding") << QByteArray("Bob          ") << u"Bob"_s;
    QTest::newRow("spaces before NUL") << QByteArray("Las Palmas \0x", 13) << u"Las Palmas"_s;
    QTest::newRow("leading space") << QByteArray(" Bob\0\0\0\0\0\0\0\0\0", 13) << u" Bob"_s;
    QTest::newRow("starts with NUL") << QByteArray("\0Hidden......", 13) << QString();
}

void FieldKindsTest::shownTextEndsAtFirstNul()
{
    QFETCH(QByteArray, field);
    QFETCH(QString, shown);
    QCOMPARE(shownText(field), shown);
}

void FieldKindsTest::fixedTextIsPaddedAndCut_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("field");
    QTest::newRow("short") << u"Bob"_s << QByteArray("Bob          ");
    QTest::newRow("empty") << QString() << QByteArray(13, ' ');
    QTest::newRow("exact") << u"Constantinopl"_s << QByteArray("Constantinopl");
    QTest::newRow("long") << u"Constantinople of old"_s << QByteArray("Constantinopl");
    // The length counts Latin-1 bytes: these eight characters take eight bytes and five spaces of
    // padding, where UTF-8 would take ten bytes.
    QTest::newRow("Latin-1") << u"S\u00e3o Tom\u00e9"_s << QByteArray("S\xe3o Tom\xe9     ");
}

void FieldKindsTest::fixedTextIsPaddedAndCut()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, field);
    QCOMPARE(fixedTextFrom(text, 13), field);
}

void FieldKindsTest::everyNonNulByteSurvivesShowAndStore()
{
    QByteArray all;
    for (int value = 1; value <= 0xFF; ++value)
        all.append(static_cast<char>(value));
    for (qsizetype start = 0; start < all.size(); start += 13) {
        // The values 1 to 255 make 20 chunks; the last holds eight and is filled up with x, since
        // NULs would come back as spaces. The first ends in 0x09 to 0x0D, which would be lost if
        // shownText() trimmed tabs and line breaks as it trims spaces.
        const QByteArray field = all.mid(start, 13).leftJustified(13, 'x');
        QCOMPARE(fixedTextFrom(shownText(field), 13), field);
    }
}

void FieldKindsTest::spacesToNul_data()
{
    QTest::addColumn<QByteArray>("field");
    QTest::addColumn<QByteArray>("stored");
    QTest::newRow("two words keep their space")
        << QByteArray("Las Palmas   ") << QByteArray("Las Palmas\0\0\0", 13);
    QTest::newRow("one word") << QByteArray("Bob          ")
                              << QByteArray("Bob\0\0\0\0\0\0\0\0\0\0", 13);
    QTest::newRow("all spaces") << QByteArray(13, ' ') << QByteArray(13, '\0');
    QTest::newRow("no space") << QByteArray("Constantinopl") << QByteArray("Constantinopl");
    QTest::newRow("leading space kept")
        << QByteArray(" Bob         ") << QByteArray(" Bob\0\0\0\0\0\0\0\0\0", 13);
    // Up to the first NUL only the trailing run of spaces turns into NULs; past it every space
    // does, so the single ones around C and D go too.
    QTest::newRow("spaces past the first NUL") << QByteArray("AB\0 C D  \x80\xff \x01", 13)
                                               << QByteArray("AB\0\0C\0D\0\0\x80\xff\0\x01", 13);
    QTest::newRow("spaces before a NUL")
        << QByteArray("Porto  \0    X", 13) << QByteArray("Porto\0\0\0\0\0\0\0X", 13);
    QTest::newRow("high bytes untouched")
        << QByteArray("\x80\xa0 \xff ", 5) << QByteArray("\x80\xa0 \xff\0", 5);
}

void FieldKindsTest::spacesToNul()
{
    QFETCH(QByteArray, field);
    QFETCH(QByteArray, stored);
    QCOMPARE(SpacesToNul(field), stored);
}

QTEST_GUILESS_MAIN(FieldKindsTest)
#include "tst_fieldkinds.moc"
