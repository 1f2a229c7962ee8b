#include "aboutbox.h"
#include "miscwindow.h"
#include "partywindow.h"
#include "portwindow.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QTest>

#include <memory>

using namespace Qt::StringLiterals;

// Run under a Wayland compositor (underweston.sh): a maximise there must neither end the
// program nor move or stretch what the window shows.
class WaylandMaximiseTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void maximisedWindowKeepsItsClientAreaCentred_data();
    void maximisedWindowKeepsItsClientAreaCentred();
};

namespace {

enum class Shown { Party, Misc, Ports, About };

std::unique_ptr<EditorFrame> makeEditor(Shown shown)
{
    switch (shown) {
    case Shown::Party:
        return std::make_unique<PartyWindow>();
    case Shown::Misc:
        return std::make_unique<MiscWindow>();
    case Shown::Ports:
    case Shown::About:
        break;
    }
    return std::make_unique<PortWindow>();
}

// The compositor handles a client's requests in order, and answers a new window only after
// all earlier ones: once a window shown now is exposed, any fault in what came before has
// been reported, and a fatal one has ended the program.
void waitForTheCompositor()
{
    QWidget probe;
    probe.resize(20, 20);
    probe.show();
    QVERIFY(QTest::qWaitForWindowExposed(&probe));
}

} // namespace

void WaylandMaximiseTest::initTestCase()
{
    QVERIFY2(QGuiApplication::platformName().startsWith(u"wayland"_s),
             qPrintable(QGuiApplication::platformName()));
}

void WaylandMaximiseTest::maximisedWindowKeepsItsClientAreaCentred_data()
{
    QTest::addColumn<Shown>("shown");
    QTest::addColumn<QSize>("clientSize");
    QTest::newRow("rosterpad") << Shown::Party << QSize(330, 505);
    QTest::newRow("ledgerpad") << Shown::Misc << QSize(319, 188);
    QTest::newRow("harborpad") << Shown::Ports << QSize(275, 104);
    QTest::newRow("About box") << Shown::About << QSize(308, 227);
}

void WaylandMaximiseTest::maximisedWindowKeepsItsClientAreaCentred()
{
    QFETCH(Shown, shown);
    QFETCH(QSize, clientSize);

    const std::unique_ptr<EditorFrame> editor = makeEditor(shown);
    std::unique_ptr<AboutBox> about;
    QWidget *window = editor.get();
    QWidget *client = editor->centralWidget();
    if (shown == Shown::About) {
        editor->show();
        QVERIFY(QTest::qWaitForWindowExposed(editor.get()));
        about = std::make_unique<AboutBox>(Qt::darkCyan, 9, editor.get());
        window = about.get();
        client = about->findChild<QWidget *>(u"txtAbout"_s)->parentWidget();
    }
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(client->size(), clientSize);

    // The compositor's answer to the maximise comes before the probe's; the paint after it
    // commits the window at the size it then has.
    window->showMaximized();
    waitForTheCompositor();
    window->repaint();
    waitForTheCompositor();
    QVERIFY(window->width() > clientSize.width() && window->height() > clientSize.height());

    QVERIFY(window->isVisible());
    QVERIFY(window->isMaximized());
    QCOMPARE(client->size(), clientSize);
    QRect area = window->rect();
    if (shown != Shown::About)
        area.setTop(editor->menuWidget()->geometry().bottom() + 1);
    const QPointF offCentre = QRectF(client->geometry()).center() - QRectF(area).center();
    QVERIFY2(qAbs(offCentre.x()) <= 0.5 && qAbs(offCentre.y()) <= 0.5,
             qPrintable(u"client %1,%2 %3x%4 in %5x%6"_s.arg(client->x())
                            .arg(client->y())
                            .arg(client->width())
                            .arg(client->height())
                            .arg(area.width())
                            .arg(area.height())));

    // Back to its own size, it shows as before.
    window->showNormal();
    QTRY_COMPARE(window->isMaximized(), false);
    waitForTheCompositor();
    QCOMPARE(client->size(), clientSize);
}

QTEST_MAIN(WaylandMaximiseTest)
#include "tst_waylandmaximise.moc"
