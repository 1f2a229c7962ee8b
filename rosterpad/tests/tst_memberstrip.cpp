/*
 * Tests the member strip by how it paints, how it answers mouse and keyboard, and what it tells
 * accessibility tools. Each test gets a new, shown strip of 120 tabs captioned with their numbers.
 * Painting is judged in two ways: a recording paint device collects the rectangles drawn for a
 * region, so that the tabs drawn can be counted, while grabbed images give pixels to compare. Tab
 * numbers run from 1, whereas accessibility children run from 0.
 */
#include "memberstrip.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEngine>
#include <QPaintEvent>
#include <QSet>
#include <QTest>
#include <QToolTip>

using namespace Qt::StringLiterals;

namespace {

// Takes down the rectangles a widget draws, also those the clip would hide, so a test sees
// what a paint event did rather than what the screen shows.
class RecordingEngine : public QPaintEngine
{
public:
    // With all features claimed, QPainter hands primitives over as they are instead of emulating
    // what an engine lacks.
    RecordingEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}

    bool begin(QPaintDevice *) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState &changed) override
    {
        // Rectangles arrive in the painter's own coordinates, so the latest transform is kept to
        // map each one to the device before it is stored.
        if (changed.state() & QPaintEngine::DirtyTransform)
            m_transform = changed.transform();
    }
    void drawRects(const QRect *rects, int count) override
    {
        for (int i = 0; i < count; ++i)
            drawn.append(m_transform.mapRect(rects[i]));
    }
    void drawRects(const QRectF *rects, int count) override
    {
        // Rounds outwards to whole pixels: a span from 2.5 to 5.5 is recorded as 2 to 6.
        for (int i = 0; i < count; ++i)
            drawn.append(m_transform.mapRect(rects[i]).toAlignedRect());
    }
    // Pixmaps, polygons and text leave no record, so a tab counts as drawn only through its
    // rectangles.
    void drawPixmap(const QRectF &, const QPixmap &, const QRectF &) override {}
    void drawPolygon(const QPointF *, int, PolygonDrawMode) override {}
    void drawTextItem(const QPointF &, const QTextItem &) override {}
    Type type() const override { return QPaintEngine::User; }

    QList<QRect> drawn;

private:
    QTransform m_transform;
};

class RecordingDevice : public QPaintDevice
{
public:
    explicit RecordingDevice(QSize size) : m_size(size) {}
    QPaintEngine *paintEngine() const override { return &engine; }
    // Mutable because paintEngine() is const yet must hand out a pointer through which the engine
    // is changed.
    mutable RecordingEngine engine;

protected:
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            // This metric is the ratio times a fixed scale, which lets an int carry fractions; a
            // plain 1 here would mean a ratio close to zero.
            return static_cast<int>(QPaintDevice::devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 0;
        }
    }

private:
    QSize m_size;
};

// The paint regions a widget is given, as they arrive.
class PaintRegions : public QObject
{
public:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            regions.append(static_cast<QPaintEvent *>(event)->region());
        // False passes the event on, so the strip still paints as usual while it is watched.
        return false;
    }
    QList<QRegion> regions;
};

// A tab's fill, beside its caption and inside its border.
QColor fillOf(const QImage &image, const QRect &tab)
{
    return image.pixelColor(tab.left() + 3, tab.bottom() - 4);
}

} // namespace

class MemberStripTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init();
    void cleanup() { m_strip.reset(); }

    void aSwitchRepaintsOnlyTheTwoTabsThatChanged();
    void hoveredTabLooksNeitherPlainNorSelected();
    void keyboardFocusIsMarkedOnTheSelectedTab();
    void pageHasTheStylesTabFrame();
    void pageFollowsTheStripsSizeAndColours();
    void tabsAreOfferedToAccessibilityToolsAsPageTabs();
    void pageKeysGoToTheFirstAndLastRow_data();
    void pageKeysGoToTheFirstAndLastRow();
    void aTabsDescriptionIsItsToolTip();

private:
    // The tabs that drew anything when the strip painted `region`.
    QSet<int> tabsDrawnIn(const QRegion &region);

    std::unique_ptr<MemberStrip> m_strip;
};

void MemberStripTest::init()
{
    m_strip = std::make_unique<MemberStrip>(120);
    m_strip->resize(313, 489);
    for (int tab = 1; tab <= 120; ++tab)
        m_strip->setCaption(tab, QString::number(tab));
    m_strip->show();
    // Paint events come only to an exposed window, so the tests that wait for a repaint or for
    // focus depend on this.
    QVERIFY(QTest::qWaitForWindowExposed(m_strip.get()));
}

QSet<int> MemberStripTest::tabsDrawnIn(const QRegion &region)
{
    RecordingDevice device(m_strip->size());
    // render() puts the region's top left at the offset it is given.
    m_strip->render(&device, region.boundingRect().topLeft(), region, QWidget::RenderFlags());
    QSet<int> tabs;
    for (const QRect &rect : std::as_const(device.engine.drawn)) {
        for (int tab = 1; tab <= m_strip->count(); ++tab) {
            // The whole rectangle must lie within the tab, so a fill that spans several tabs
            // counts for none of them. The set holds a tab once, however many rectangles it drew.
            if (m_strip->tabRect(tab).contains(rect))
                tabs.insert(tab);
        }
    }
    return tabs;
}

// The bounding box of two far tabs holds most of the strip; only the two may be drawn.
void MemberStripTest::aSwitchRepaintsOnlyTheTwoTabsThatChanged()
{
    // Proves the counting first: a full repaint must show all 120 tabs, or finding just two at the
    // end would say little.
    QCOMPARE(tabsDrawnIn(QRegion(m_strip->rect())).size(), 120);

    PaintRegions paints;
    m_strip->installEventFilter(&paints);
    // Paints still pending from showing the strip are delivered and then dropped, so that what is
    // recorded next comes from the switch.
    QCoreApplication::processEvents();
    paints.regions.clear();
    m_strip->setCurrent(120);
    QTRY_VERIFY(!paints.regions.isEmpty());
    QRegion asked;
    // The repaint may be split over several paint events, so their regions are joined before the
    // tabs are counted.
    for (const QRegion &region : std::as_const(paints.regions))
        asked += region;
    m_strip->removeEventFilter(&paints);

    // Tab 1 is in the set because a new strip is expected to start with it as the current tab.
    QCOMPARE(tabsDrawnIn(asked), (QSet<int>{1, 120}));
}

void MemberStripTest::hoveredTabLooksNeitherPlainNorSelected()
{
    m_strip->setCurrent(1);
    // The move is built by hand and sent straight to the strip, so the real pointer's place
    // doesn't matter.
    QMouseEvent move(QEvent::MouseMove, m_strip->tabRect(5).center(),
                     m_strip->mapToGlobal(m_strip->tabRect(5).center()), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(m_strip.get(), &move);
    const QImage painted = m_strip->grab().toImage();
    const QColor selected = fillOf(painted, m_strip->tabRect(1));
    const QColor hovered = fillOf(painted, m_strip->tabRect(5));
    const QColor plain = fillOf(painted, m_strip->tabRect(6));
    QCOMPARE(hovered, m_strip->hoverColour());
    QVERIFY2(hovered != selected, qPrintable(hovered.name()));
    QVERIFY2(hovered != plain, qPrintable(hovered.name()));
    QVERIFY(selected != plain);

    QEvent leave(QEvent::Leave);
    QCoreApplication::sendEvent(m_strip.get(), &leave);
    QCOMPARE(fillOf(m_strip->grab().toImage(), m_strip->tabRect(5)), plain);
}

void MemberStripTest::keyboardFocusIsMarkedOnTheSelectedTab()
{
    m_strip->setCurrent(14);
    // A window just shown may already have given the strip focus, and the image meant to be
    // unfocused would then carry the mark.
    m_strip->clearFocus();
    const QRect selected = m_strip->tabRect(14);
    const QImage unfocused = m_strip->grab(selected).toImage();
    const QImage otherTab = m_strip->grab(m_strip->tabRect(15)).toImage();

    m_strip->activateWindow();
    m_strip->setFocus(Qt::OtherFocusReason);
    // A widget has focus only while its window is active, and activation comes later from the
    // window system, hence the wait.
    QTRY_VERIFY(m_strip->hasFocus());
    QVERIFY(m_strip->grab(selected).toImage() != unfocused);
    QCOMPARE(m_strip->grab(m_strip->tabRect(15)).toImage(), otherTab);

    m_strip->clearFocus();
    QCOMPARE(m_strip->grab(selected).toImage(), unfocused);
}

// The page is framed the way a tab widget's page is, not just filled.
void MemberStripTest::pageHasTheStylesTabFrame()
{
    const QImage painted = m_strip->grab().toImage();
    const QRect page = m_strip->pageRect();
    const QColor inside = painted.pixelColor(page.center());
    for (const QPoint &edge :
         {QPoint(page.left(), page.center().y()), QPoint(page.right(), page.center().y()),
          QPoint(page.center().x(), page.bottom() - 1)})
        QVERIFY2(painted.pixelColor(edge) != inside, qPrintable(inside.name()));
}

// The framed page is drawn once and kept, so it must be drawn anew when what it is drawn
// from changes.
void MemberStripTest::pageFollowsTheStripsSizeAndColours()
{
    const QColor before = m_strip->grab().toImage().pixelColor(m_strip->pageRect().center());

    // Only the height changes, from 489 to 400. A page image kept from the old size would have its
    // lower border further down, and the pixel near the new bottom would show plain fill.
    m_strip->resize(313, 400);
    QImage painted = m_strip->grab().toImage();
    const QRect page = m_strip->pageRect();
    QCOMPARE(painted.pixelColor(page.center()), before);
    QVERIFY(painted.pixelColor(page.center().x(), page.bottom() - 1) != before);

    QPalette colours = m_strip->palette();
    // Styles differ in which of these roles they fill a page from, so all three get the new
    // colour.
    for (QPalette::ColorRole role : {QPalette::Window, QPalette::Button, QPalette::Base})
        colours.setColor(role, QColor(0x40, 0x20, 0x60));
    m_strip->setPalette(colours);
    painted = m_strip->grab().toImage();
    QVERIFY2(painted.pixelColor(page.center()) != before,
             qPrintable(painted.pixelColor(page.center()).name()));
}

void MemberStripTest::tabsAreOfferedToAccessibilityToolsAsPageTabs()
{
    m_strip->setCurrent(7);
    QAccessibleInterface *strip = QAccessible::queryAccessibleInterface(m_strip.get());
    QVERIFY(strip);
    QCOMPARE(strip->role(), QAccessible::PageTabList);
    QCOMPARE(strip->childCount(), 120);

    // The first child, the selected one (index 6 is tab 7) and the last.
    for (int index : {0, 6, 119}) {
        QAccessibleInterface *tab = strip->child(index);
        QVERIFY(tab);
        QCOMPARE(tab->role(), QAccessible::PageTab);
        QCOMPARE(tab->text(QAccessible::Name), QString::number(index + 1));
        QCOMPARE(tab->state().selected, index == 6);
        QVERIFY(tab->state().selectable);
        QCOMPARE(tab->parent(), strip);
        QCOMPARE(strip->indexOfChild(tab), index);
        // Asking again must give the same interface, not a new one for each call.
        QCOMPARE(strip->child(index), tab);
        // Accessible rectangles are in screen coordinates, so the strip's own are mapped before
        // they are compared.
        QCOMPARE(tab->rect().center(), m_strip->mapToGlobal(m_strip->tabRect(index + 1).center()));
    }
    QCOMPARE(strip->childAt(m_strip->mapToGlobal(m_strip->tabRect(30).center()).x(),
                            m_strip->mapToGlobal(m_strip->tabRect(30).center()).y()),
             strip->child(29));

    // Interfaces already handed out must report the new selection, not the one from when they were
    // first asked for.
    m_strip->setCurrent(8);
    QVERIFY(!strip->child(6)->state().selected);
    QVERIFY(strip->child(7)->state().selected);

    QAccessibleActionInterface *press = strip->child(2)->actionInterface();
    QVERIFY(press);
    // Child 2 stands for tab 3, so pressing it must make 3 the current tab.
    press->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(m_strip->current(), 3);
    QVERIFY(strip->child(2)->state().selected);
}

void MemberStripTest::pageKeysGoToTheFirstAndLastRow_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("to");
    // The figures rest on 12 columns and so 10 rows. Tab 30 is sixth in the third row, which leads
    // up to 6 and down to 108 + 6 = 114.
    QTest::newRow("up from the middle") << 30 << int(Qt::Key_PageUp) << 6;
    QTest::newRow("down from the middle") << 30 << int(Qt::Key_PageDown) << 114;
    QTest::newRow("up in the first row") << 3 << int(Qt::Key_PageUp) << 3;
    // A step of 12 from 111 would be 123, past the last tab, so the selection stays.
    QTest::newRow("down in the last row") << 111 << int(Qt::Key_PageDown) << 111;
    QTest::newRow("up from the last tab") << 120 << int(Qt::Key_PageUp) << 12;
    QTest::newRow("down from the first tab") << 1 << int(Qt::Key_PageDown) << 109;
}

void MemberStripTest::pageKeysGoToTheFirstAndLastRow()
{
    QFETCH(int, from);
    QFETCH(int, key);
    QFETCH(int, to);
    m_strip->setCurrent(from);
    QTest::keyClick(m_strip.get(), Qt::Key(key));
    QCOMPARE(m_strip->current(), to);
}

void MemberStripTest::aTabsDescriptionIsItsToolTip()
{
    m_strip->setDescription(7, u"Ana Member7"_s);
    QAccessibleInterface *tab = QAccessible::queryAccessibleInterface(m_strip.get())->child(6);
    QCOMPARE(tab->text(QAccessible::Description), u"Ana Member7"_s);
    QCOMPARE(tab->text(QAccessible::Name), u"7"_s);

    const QPoint at = m_strip->tabRect(7).center();
    QHelpEvent help(QEvent::ToolTip, at, m_strip->mapToGlobal(at));
    QCoreApplication::sendEvent(m_strip.get(), &help);
    QCOMPARE(QToolTip::text(), u"Ana Member7"_s);

    const QPoint other = m_strip->tabRect(8).center();
    QHelpEvent none(QEvent::ToolTip, other, m_strip->mapToGlobal(other));
    QCoreApplication::sendEvent(m_strip.get(), &none);
    // QToolTip hides its text after a short delay, so this check has to wait rather than look
    // once.
    QTRY_VERIFY(!QToolTip::isVisible());
}

QTEST_MAIN(MemberStripTest)
#include "tst_memberstrip.moc"
