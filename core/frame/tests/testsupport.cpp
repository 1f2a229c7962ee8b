/*
 * Helpers that drive widgets as a user would and measure what they paint. The first group types
 * into boxes, triggers the exit action and sends drag events through the window's own handle. The
 * second turns colours into luminance and contrast, from which contrastingPixels() compares two
 * pictures. The last checks sizes, places and colours with QTest macros, so a failure there ends
 * only the helper and the caller must ask QTest about it.
 */
#include "testsupport.h"

#include "twips.h"

#include <QAction>
#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QWindow>

#include <algorithm>
#include <cmath>

namespace TestSupport {

QLineEdit *boxNamed(const QWidget *window, const QString &name)
{
    return window->findChild<QLineEdit *>(name);
}

// The first key replaces the selection, so an empty text changes nothing; retype() deletes first
// and so can leave the box empty.
void typeOver(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClicks(box, text);
}

void retype(QLineEdit *box, const QString &text)
{
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, text);
}

bool closesOnExit(QWidget *window)
{
    window->findChild<QAction *>(QStringLiteral("mnuFileExit"))->trigger();
    return !window->isVisible();
}

// The window must have been shown, as windowHandle() is null until its native window exists. The
// events go to that handle, so Qt itself picks the widget under the point, and the enter comes
// before the drop as in a real drag.
DropAnswer dropOnto(QWidget *over, const QMimeData *data)
{
    QWidget *top = over->window();
    const QPoint at = over->mapTo(top, over->rect().center());
    DropAnswer answer;
    QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(top->windowHandle(), &enter);
    answer.entered = enter.isAccepted();
    QDropEvent drop(QPointF(at), Qt::CopyAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(top->windowHandle(), &drop);
    answer.dropped = drop.isAccepted();
    return answer;
}

void typeText(QWidget *widget, const QString &text)
{
    // One key per character: both halves of a surrogate pair come in one key event.
    for (qsizetype i = 0; i < text.size(); ++i) {
        // For a letter followed by a surrogate pair, i is 0 with length 1, then 1 with length 2,
        // and the step below takes it past the second half. A high surrogate at the very end goes
        // alone.
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

namespace {

// Relative luminance as WCAG defines it: each sRGB channel, 0 to 1, is made linear and then
// weighted, giving 0 for black and 1 for white.
double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

} // namespace

// The order of the colours does not matter. Equal colours give 1, black and white 1.05 / 0.05 =
// 21.
double contrastRatio(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

int contrastingPixels(const QImage &focused, const QImage &unfocused)
{
    // Pictures of different sizes have no matching pixels, so they count as showing no mark.
    if (focused.size() != unfocused.size())
        return 0;
    int count = 0;
    for (int y = 0; y < focused.height(); ++y) {
        for (int x = 0; x < focused.width(); ++x) {
            if (contrastRatio(focused.pixelColor(x, y), unfocused.pixelColor(x, y)) >= 3.0)
                ++count;
        }
    }
    return count;
}

} // namespace TestSupport

namespace TestSupport {

void verifyBlackClientArea(const QWidget *client, const QSize &twipsSize)
{
    QCOMPARE(client->size(), QSize(twips(twipsSize.width()), twips(twipsSize.height())));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(Qt::black));
    // A plain child widget paints its palette's window colour only with this set; the palette
    // alone would not make it black.
    QVERIFY(client->autoFillBackground());
}

void verifyLabelPlacement(const QLabel *label, const QRect &expected)
{
    QCOMPARE(label->pos(), expected.topLeft());
    QCOMPARE(label->size(), label->sizeHint());
    // The text's real size depends on the font, so 4 pixels either way are allowed: for an
    // expected width of 100, 96 to 104 pass and 105 fails.
    QVERIFY2(qAbs(label->width() - expected.width()) <= 4,
             qPrintable(QString::number(label->width())));
    QVERIFY2(qAbs(label->height() - expected.height()) <= 4,
             qPrintable(QString::number(label->height())));
}

} // namespace TestSupport
