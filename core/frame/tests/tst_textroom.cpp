#include "textroom.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QTest>

#include <algorithm>
#include <optional>

using namespace Qt::StringLiterals;

Q_DECLARE_METATYPE(std::optional<int>)

namespace {

// The width that `digits` digits take in the box's font, measured afresh, with the pixel
// for the caret that QLineEdit keeps beside them.
int freshlyMeasured(const QLineEdit *box, int digits)
{
    const QFontMetricsF metrics(box->font());
    qreal widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    return qRound(widest * digits) + 1;
}

QFont fontOf(int pixelSize, QFont::Weight weight = QFont::Normal)
{
    QFont font = QApplication::font();
    font.setPixelSize(pixelSize);
    font.setWeight(weight);
    return font;
}

} // namespace

class TextRoomTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void digitsAreMeasuredInEachBoxsOwnFont_data();
    void digitsAreMeasuredInEachBoxsOwnFont();
    void aBoxBuiltWhereAnotherWasKnowsNothingOfIt_data();
    void aBoxBuiltWhereAnotherWasKnowsNothingOfIt();
};

void TextRoomTest::digitsAreMeasuredInEachBoxsOwnFont_data()
{
    QTest::addColumn<QFont>("first");
    QTest::addColumn<QFont>("second");

    QTest::newRow("larger") << fontOf(12) << fontOf(24);
    QTest::newRow("smaller") << fontOf(24) << fontOf(13);
    QTest::newRow("bold") << fontOf(16) << fontOf(16, QFont::Black);
}

// A width measured for one font is never taken for another: not in another box, and not in
// the same box once its font changes.
void TextRoomTest::digitsAreMeasuredInEachBoxsOwnFont()
{
    QFETCH(QFont, first);
    QFETCH(QFont, second);
    constexpr int Digits = 6;
    QWidget panel;
    auto *before = new QLineEdit(&panel);
    auto *after = new QLineEdit(&panel);
    TextRoom::setDigits(before, Digits);
    TextRoom::setDigits(after, Digits);
    before->setFont(first);
    after->setFont(second);
    const int inFirst = freshlyMeasured(before, Digits);
    const int inSecond = freshlyMeasured(after, Digits);
    // Some systems' fonts draw their heaviest digits as wide as their regular ones (Wine's
    // stand-in for the family does): there a cache keyed by the wrong font cannot be told apart.
    if (inFirst == inSecond)
        QSKIP("This system draws the two fonts' digits as wide: the row tells nothing here.");

    QCOMPARE(TextRoom::needed(before), inFirst);
    QCOMPARE(TextRoom::needed(after), inSecond);
    before->setFont(second);
    after->setFont(first);
    QCOMPARE(TextRoom::needed(before), inSecond);
    QCOMPARE(TextRoom::needed(after), inFirst);
}

void TextRoomTest::aBoxBuiltWhereAnotherWasKnowsNothingOfIt_data()
{
    QTest::addColumn<std::optional<int>>("digits"); // given to the first box; none: it is kept

    QTest::newRow("the first had digits") << std::optional<int>(5);
    QTest::newRow("the first was kept and shown, framed") << std::optional<int>();
}

// A new box may take the memory of one destroyed before it: what was known of that one does
// not pass to it.
void TextRoomTest::aBoxBuiltWhereAnotherWasKnowsNothingOfIt()
{
    QFETCH(std::optional<int>, digits);
    const QRect geometry(10, 10, 120, 30);
    QWidget panel;
    panel.resize(200, 60);
    QLineEdit untouched(&panel);
    untouched.setGeometry(geometry);
    std::optional<QLineEdit> slot; // destroyed before the panel, which would delete it
    slot.emplace(&panel);
    if (digits) {
        TextRoom::setDigits(&*slot, *digits);
    } else {
        TextRoom::keep(&*slot);
        panel.show();
        QVERIFY(QTest::qWaitForWindowExposed(&panel));
    }
    QLineEdit *const first = &*slot;
    slot.reset();
    slot.emplace(&panel);
    QCOMPARE(&*slot, first);
    slot->setGeometry(geometry);

    QCOMPARE(TextRoom::needed(&*slot), TextRoom::needed(&untouched));
}

QTEST_MAIN(TextRoomTest)
#include "tst_textroom.moc"
