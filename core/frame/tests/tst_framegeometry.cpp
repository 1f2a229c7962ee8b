#include "controls.h"
#include "fixedclient.h"
#include "fonts.h"
#include "framefolder.h"
#include "probeframe.h"
#include "startup.h"
#include "windowplacement.h"

#include <QLabel>
#include <QScreen>
#include <QTest>
#include <QWindow>

using namespace Qt::StringLiterals;
using namespace TestSupport;

// The frame's window: its fixed client area, its place on the screen, its icon and its labels.
class FrameGeometryTest : public QObject, private FrameFolder
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { Startup::setUpApplication(); }
    void init() { startAfresh(); }
    void windowHasAFixedClientArea();
    void clientStaysCentredInALargerWindow_data();
    void clientStaysCentredInALargerWindow();
    void windowTakesTheEmblemOnceShown_data();
    void windowTakesTheEmblemOnceShown();
    void centringPutsTheFrameOnTheAreasCentre_data();
    void centringPutsTheFrameOnTheAreasCentre();
    void mainWindowIsCentredOnTheScreen();
    void labelsTakeTheSizeOfTheirText_data();
    void labelsTakeTheSizeOfTheirText();
};

void FrameGeometryTest::windowHasAFixedClientArea()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    QCOMPARE(frame.centralWidget()->size(), QSize(275, 104));
    QCOMPARE(frame.minimumSize(), frame.maximumSize());
    QVERIFY(!(frame.windowFlags() & Qt::WindowMaximizeButtonHint));
    QCOMPARE(frame.windowTitle(), u"Probe"_s);
}

void FrameGeometryTest::clientStaysCentredInALargerWindow_data()
{
    QTest::addColumn<QSize>("windowSize");
    QTest::addColumn<QPoint>("placed");
    QTest::newRow("its own size") << QSize(275, 124) << QPoint(0, 20);
    QTest::newRow("maximised") << QSize(1024, 608) << QPoint(374, 262);
    QTest::newRow("odd surplus") << QSize(280, 131) << QPoint(2, 23);
    QTest::newRow("smaller than the client") << QSize(200, 100) << QPoint(0, 20);
}

// Where the window system makes a window larger than its client, as a maximise on Wayland
// does, the client keeps its size in the middle of the space below the menu bar, also after
// the layout has put it back at the top left.
void FrameGeometryTest::clientStaysCentredInALargerWindow()
{
    QFETCH(QSize, windowSize);
    QFETCH(QPoint, placed);
    QWidget window;
    auto *client = new QWidget(&window);
    client->setFixedSize(275, 104);
    FixedClient::keepCentred(client, [&window] { return window.rect().adjusted(0, 20, 0, 0); });
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    window.resize(windowSize);
    QCOMPARE(client->pos(), placed);
    client->move(0, 20); // as a layout puts it
    QCOMPARE(client->pos(), placed);
    QCOMPARE(client->size(), QSize(275, 104));
}

void FrameGeometryTest::windowTakesTheEmblemOnceShown_data()
{
    QTest::addColumn<bool>("onScreen");
    QTest::addColumn<int>("withinMs");
    // Well before the second that a window nobody sees waits.
    QTest::newRow("exposed: after its first frame") << true << 400;
    QTest::newRow("never exposed: at the latest a second after showing") << false << 5000;
}

// The icon waits for the first frame, and must not wait for ever.
void FrameGeometryTest::windowTakesTheEmblemOnceShown()
{
    QFETCH(bool, onScreen);
    QFETCH(int, withinMs);
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.setAttribute(Qt::WA_DontShowOnScreen, !onScreen);
    const QImage emblem = frame.emblem().pixmap(32).toImage();
    QVERIFY(!emblem.isNull());
    frame.show();
    if (onScreen)
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    else
        QVERIFY(!frame.windowHandle() || !frame.windowHandle()->isExposed());
    QTRY_COMPARE_WITH_TIMEOUT(frame.windowIcon().pixmap(32).toImage(), emblem, withinMs);
}

void FrameGeometryTest::centringPutsTheFrameOnTheAreasCentre_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QPoint>("placed");
    // Before a window manager frames the window, its frame is the bare window.
    QTest::newRow("bare window") << QRect(0, 0, 275, 122) << QRect(0, 0, 1280, 1024)
                                 << QPoint(502, 451);
    // A title bar of 20 and borders of 1 move the window 10 lower than the bare one.
    QTest::newRow("framed window")
        << QRect(502, 451, 277, 143) << QRect(0, 0, 1280, 1024) << QPoint(501, 440);
    QTest::newRow("dialog on an owner away from the screen's centre")
        << QRect(0, 0, 310, 248) << QRect(100, 50, 321, 227) << QPoint(106, 40);
    QTest::newRow("area with a panel above it")
        << QRect(7, 9, 100, 60) << QRect(0, 30, 800, 570) << QPoint(350, 285);
    QTest::newRow("frame larger than the area")
        << QRect(0, 0, 300, 200) << QRect(0, 0, 200, 100) << QPoint(-50, -50);
}

void FrameGeometryTest::centringPutsTheFrameOnTheAreasCentre()
{
    QFETCH(QRect, frame);
    QFETCH(QRect, area);
    QFETCH(QPoint, placed);
    QCOMPARE(WindowPlacement::centredOn(frame, area), placed);
    const QPointF centre = QRectF(QRect(placed, frame.size())).center();
    QVERIFY(qAbs(centre.x() - QRectF(area).center().x()) <= 0.5);
    QVERIFY(qAbs(centre.y() - QRectF(area).center().y()) <= 0.5);
}

void FrameGeometryTest::mainWindowIsCentredOnTheScreen()
{
    ProbeFrame frame(&m_chooser, &m_sink);
    frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&frame));
    const QRect area = frame.screen()->availableGeometry();
    QVERIFY(frame.frameGeometry() != frame.geometry());
    const QPointF offCentre = QRectF(frame.frameGeometry()).center() - QRectF(area).center();
    QVERIFY2(qAbs(offCentre.x()) <= 0.5 && qAbs(offCentre.y()) <= 0.5,
             qPrintable(u"%1, %2"_s.arg(offCentre.x()).arg(offCentre.y())));
}

void FrameGeometryTest::labelsTakeTheSizeOfTheirText_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QFont>("font");
    QTest::addColumn<bool>("ownFont");
    QTest::newRow("window font") << u"First Name:"_s << QFont() << false;
    QTest::newRow("bold") << u"Gold:"_s << Fonts::arial(8.25, true) << true;
    QTest::newRow("heading") << u"Other"_s << Fonts::arial(12, true) << true;
    QTest::newRow("fixed pitch") << u"www.example.org"_s << Fonts::terminal() << true;
    QTest::newRow("two lines") << u"Port\nName:"_s << Fonts::arial(8.25, true) << true;
    QTest::newRow("ampersand") << u"Ship & Sword"_s << QFont() << false;
    QTest::newRow("empty") << QString() << QFont() << false;
}

// The shared labels size themselves without QLabel's size hint; they must still come out as
// big as adjustSize() would make them, or their text would be cut or the layout shift.
void FrameGeometryTest::labelsTakeTheSizeOfTheirText()
{
    QFETCH(QString, text);
    QFETCH(QFont, font);
    QFETCH(bool, ownFont);
    QWidget parent;
    const QLabel *built = ownFont ? Controls::label(&parent, u"built"_s, text, QPoint(3, 4), font)
                                  : Controls::label(&parent, u"built"_s, text, QPoint(3, 4));
    auto *reference = new QLabel(text, &parent);
    if (ownFont)
        reference->setFont(font);
    reference->adjustSize();
    QCOMPARE(built->size(), reference->size());
    QCOMPARE(built->pos(), QPoint(3, 4));
}

QTEST_MAIN(FrameGeometryTest)
#include "tst_framegeometry.moc"
