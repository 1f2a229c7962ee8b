#include "focusmark.h"
#include "testsupport.h"

#include <QApplication>
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>

#include <optional>

namespace {

// How many pixels of the two-pixel band around the box, on its parent, change by 3:1 or more
// when the box takes the focus.
int ringPixelsAround(QLineEdit *box)
{
    QWidget *parent = box->parentWidget();
    const QRect band = box->geometry().adjusted(-2, -2, 2, 2);
    const auto shot = [&] {
        QCoreApplication::processEvents();
        QImage image = parent->grab(band).toImage();
        QPainter(&image).fillRect(QRect(QPoint(2, 2), box->size()), Qt::black); // the box's own
        return image;
    };
    box->clearFocus();
    const QImage unfocused = shot();
    box->setFocus(Qt::OtherFocusReason);
    return TestSupport::contrastingPixels(shot(), unfocused);
}

} // namespace

class FocusMarkTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aBoxBuiltWhereAMarkedOneWasIsMarkedOnlyIfAttached_data();
    void aBoxBuiltWhereAMarkedOneWasIsMarkedOnlyIfAttached();
};

void FocusMarkTest::aBoxBuiltWhereAMarkedOneWasIsMarkedOnlyIfAttached_data()
{
    QTest::addColumn<bool>("attached");

    QTest::newRow("attached anew") << true;
    QTest::newRow("never attached") << false;
}

// A new box may take the memory of one destroyed before it: that one's mark does not pass
// to it, and a mark of its own still shows.
void FocusMarkTest::aBoxBuiltWhereAMarkedOneWasIsMarkedOnlyIfAttached()
{
    QFETCH(bool, attached);
    const QRect geometry(20, 20, 120, 30);
    QWidget window;
    window.resize(200, 80);
    auto *other = new QLineEdit(&window); // takes the focus from the box
    other->setGeometry(20, 55, 120, 20);
    std::optional<QLineEdit> slot; // destroyed before the window, which would delete it
    slot.emplace(&window);
    FocusMark::attach(&*slot);
    QLineEdit *const first = &*slot;
    slot.reset();
    slot.emplace(&window);
    QCOMPARE(&*slot, first);
    slot->setGeometry(geometry);
    if (attached)
        FocusMark::attach(&*slot);
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    const int ring = ringPixelsAround(&*slot);
    if (attached)
        QVERIFY2(ring >= TestSupport::twoPixelPerimeterArea(geometry.size()),
                 qPrintable(QStringLiteral("%1 pixels").arg(ring)));
    else
        QCOMPARE(ring, 0);
}

QTEST_MAIN(FocusMarkTest)
#include "tst_focusmark.moc"
