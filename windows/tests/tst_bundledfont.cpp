#include "fonts.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QTest>

using namespace Qt::StringLiterals;

// On Windows the attribute digits and the web address come from the Terminus file that the
// programs carry beside them, the way the zip lays it out; the folder beside this test is
// laid out the same way.
class BundledFontTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void terminalFaceComesFromTheProgramsFolder();
    void terminalTextIsInkAndPaperOnly_data();
    void terminalTextIsInkAndPaperOnly();
};

void BundledFontTest::terminalFaceComesFromTheProgramsFolder()
{
    const QFont font = Fonts::terminal();
    // Nothing else adds a font, so the bundled file is the first; under Wine the host's own
    // Terminus may be visible as well, which is why the family alone would prove nothing.
    QCOMPARE(QFontDatabase::applicationFontFamilies(0), QStringList{u"Terminus (TTF)"_s});
    QCOMPARE(QFontInfo(font).family(), u"Terminus (TTF)"_s);
}

void BundledFontTest::terminalTextIsInkAndPaperOnly_data()
{
    QTest::addColumn<qreal>("scale");
    QTest::newRow("100 %") << 1.0;
    QTest::newRow("125 %, drawn from the outlines") << 1.25;
    QTest::newRow("150 %") << 1.5;
    QTest::newRow("200 %") << 2.0;
}

// A grey edge anywhere means the text was smoothed, and the pixels are no longer crisp.
void BundledFontTest::terminalTextIsInkAndPaperOnly()
{
    QFETCH(qreal, scale);
    const QString text = u"0123456789 www.example.org"_s;
    const QFont font = Fonts::terminal();
    const QSize logical = QFontMetrics(font).size(Qt::TextSingleLine, text) + QSize(4, 4);
    QImage image(logical * scale, QImage::Format_RGB32);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRect(QPoint(2, 2), logical), Qt::AlignLeft | Qt::AlignTop, text);
    }
    int ink = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const int grey = qGray(image.pixel(x, y));
            if (grey != 0 && grey != 255)
                QFAIL(qPrintable(u"grey %1 at %2, %3"_s.arg(grey).arg(x).arg(y)));
            ink += grey == 0 ? 1 : 0;
        }
    }
    QVERIFY2(ink > 0, "no text was drawn");
}

QTEST_MAIN(BundledFontTest)
#include "tst_bundledfont.moc"
