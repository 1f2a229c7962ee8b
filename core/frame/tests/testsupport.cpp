#include "testsupport.h"

#include "twips.h"

#include <QLabel>
#include <QTest>

namespace TestSupport {

void typeText(QWidget *widget, const QString &text)
{
    // One key per character: both halves of a surrogate pair come in one key event.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype length = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, length),
                            Qt::NoModifier);
        i += length - 1;
    }
}

} // namespace TestSupport

namespace TestSupport {

void verifyBlackClientArea(const QWidget *client, const QSize &twipsSize)
{
    QCOMPARE(client->size(), QSize(twips(twipsSize.width()), twips(twipsSize.height())));
    QCOMPARE(client->palette().color(QPalette::Window), QColor(Qt::black));
    QVERIFY(client->autoFillBackground());
}

void verifyLabelPlacement(const QLabel *label, const QRect &expected)
{
    QCOMPARE(label->pos(), expected.topLeft());
    QCOMPARE(label->size(), label->sizeHint());
    QVERIFY2(qAbs(label->width() - expected.width()) <= 4,
             qPrintable(QString::number(label->width())));
    QVERIFY2(qAbs(label->height() - expected.height()) <= 4,
             qPrintable(QString::number(label->height())));
}

} // namespace TestSupport
