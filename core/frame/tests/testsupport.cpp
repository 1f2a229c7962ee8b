#include "testsupport.h"

#include "statefile.h"
#include "twips.h"

#include <QApplication>
#include <QDropEvent>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace TestSupport {

QByteArray asState(QByteArrayView rest)
{
    return StateFile::Signature.toByteArray() + rest.toByteArray();
}

QByteArray stateBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes = randomBytes(size, seed);
    bytes.replace(0, StateFile::Signature.size(), StateFile::Signature.toByteArray());
    return bytes;
}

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
    for (QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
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
