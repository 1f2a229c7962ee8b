/*
 * Lays out, paints and operates numbered tabs in rows of twelve above a framed page, and presents
 * them to accessibility tools as children of the strip. Mouse, keyboard and accessibility actions
 * all end in setCurrent, which repaints the two tabs concerned, tells the tools and emits
 * currentChanged. Painting, repaint requests and the accessible rectangles take their geometry
 * from tabRect. Tabs are numbered from 1, with 0 for no tab, while accessible children are
 * numbered from 0, so the code shifts by one wherever the two meet.
 */
#include "memberstrip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QHash>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

constexpr int TabHeight = 21;
constexpr int Margin = 2;

// One tab, as accessibility tools see it: a page tab named by its caption that can be
// selected, like a tab of QTabBar.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(MemberStrip *strip, int tab) : m_strip(strip), m_tab(tab) {}

    // The QPointer turns null when the strip is destroyed, so an interface that a tool still holds
    // then reports itself invalid instead of reaching a dead widget. The methods that read the
    // strip's state check this first.
    bool isValid() const override { return m_strip && m_tab <= m_strip->count(); }
    // A tab has no QObject of its own, which is why setCurrent sends its events for the strip and
    // names the tab by child index.
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_strip.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        return t == QAccessible::Name && isValid() ? m_strip->caption(m_tab) : QString();
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_strip->tabRect(m_tab);
        return QRect(m_strip->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.selected = m_strip->current() == m_tab;
        // Keyboard focus belongs to the strip as a whole, so the selected tab stands for it.
        state.focused = state.selected && m_strip->hasFocus();
        state.disabled = !m_strip->isEnabled();
        state.invisible = !m_strip->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    // Going through setCurrent makes a press by a tool emit currentChanged just as a click does.
    void doAction(const QString &action) override
    {
        if (action == pressAction() && isValid())
            m_strip->setCurrent(m_tab);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<MemberStrip> m_strip;
    int m_tab;
};

// The strip as a list of page tabs, each made when a tool first asks for it.
class StripAccessible : public QAccessibleWidget
{
public:
    explicit StripAccessible(MemberStrip *strip)
        : QAccessibleWidget(strip, QAccessible::PageTabList)
    {
    }
    // The tabs' interfaces were registered with QAccessible, which owns them from then on, so they
    // are removed by id and not deleted directly.
    ~StripAccessible() override
    {
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return strip()->count(); }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A tab asked for before must give the same interface again: tools compare them, and
        // indexOfChild knows only the registered ones.
        if (const auto found = m_tabs.constFind(index); found != m_tabs.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *tab = new TabAccessible(strip(), index + 1);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Looks only through tabs already handed out. One that was never asked for has no
        // interface that a caller could pass, so nothing is made here.
        for (auto at = m_tabs.constBegin(); at != m_tabs.constEnd(); ++at) {
            if (QAccessible::accessibleInterface(at.value()) == child)
                return at.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        // Tools give screen coordinates, while tabRect works in the strip's own.
        const QPoint local = strip()->mapFromGlobal(QPoint(x, y));
        for (int tab = 1; tab <= strip()->count(); ++tab) {
            if (strip()->tabRect(tab).contains(local))
                return child(tab - 1);
        }
        return nullptr;
    }

private:
    MemberStrip *strip() const { return static_cast<MemberStrip *>(widget()); }
    mutable QHash<int, QAccessible::Id> m_tabs;
};

// Qt asks each factory about a class name and an object; null leaves the object to other
// factories. The widget check comes before the cast because the cast itself checks nothing.
QAccessibleInterface *stripAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("MemberStrip") && object && object->isWidgetType())
        return new StripAccessible(static_cast<MemberStrip *>(object));
    return nullptr;
}

} // namespace

// The list starts with `count` empty captions and is never resized here, so the number of tabs is
// fixed from construction.
MemberStrip::MemberStrip(int count, QWidget *parent) : QWidget(parent), m_captions(count)
{
    // The static initialiser runs once per process, with the first strip, before a tool can ask
    // for that strip's interface.
    static const bool accessible = (QAccessible::installFactory(stripAccessible), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    // Without tracking, move events come only while a button is held, and hovering would not show.
    setMouseTracking(true);
}

// Clamping lets the key handler pass numbers beyond either end: Up from tab 5 asks for -7 and gets
// 1. It needs at least one tab, since std::clamp requires its lower bound not to exceed the upper.
// Choosing the current tab again emits nothing.
void MemberStrip::setCurrent(int tab)
{
    tab = std::clamp(tab, 1, count());
    if (tab == m_current)
        return;
    update(tabRect(m_current));
    // Changed before the events and the signal go out, so that whoever reacts to them already
    // reads the new tab from current().
    m_current = tab;
    update(tabRect(m_current));
    if (QAccessible::isActive()) {
        // A change made while focus is elsewhere must not draw a screen reader to the strip, so
        // then only the selection is reported.
        if (hasFocus()) {
            QAccessibleEvent focus(this, QAccessible::Focus);
            focus.setChild(tab - 1);
            QAccessible::updateAccessibility(&focus);
        }
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(tab - 1);
        QAccessible::updateAccessibility(&selection);
    }
    Q_EMIT currentChanged(tab);
}

// Unlike setCurrent, this does not clamp: `tab` must lie from 1 to count().
void MemberStrip::setCaption(int tab, const QString &caption)
{
    m_captions[tab - 1] = caption;
    update(tabRect(tab));
}

// Both edges come from the same formula, so a tab's right edge is its neighbour's left and the
// pixels left over by the division are spread along the row. At width 104, 100 pixels are usable:
// the second tab runs from 2 + 100 / 12 = 10 to 2 + 200 / 12 = 18, and the third from 18 to 2 +
// 300 / 12 = 27, one pixel wider.
QRect MemberStrip::tabRect(int tab) const
{
    const int index = tab - 1;
    const int row = index / Columns;
    const int column = index % Columns;
    const int usable = width() - 2 * Margin;
    const int left = Margin + usable * column / Columns;
    const int right = Margin + usable * (column + 1) / Columns;
    return QRect(left, Margin + row * TabHeight, right - left, TabHeight);
}

int MemberStrip::pageTop() const
{
    // Rounds up, so a part-filled row counts in full: 13 tabs take (13 + 11) / 12 = 2 rows, and
    // 120 take 10, which puts the page at 2 + 10 * 21 = 212.
    const int rows = (count() + Columns - 1) / Columns;
    return Margin + rows * TabHeight;
}

// The bounds test also protects the division: in a strip no wider than its two margins, every
// point fails it. At width 104, the point (50, 30) gives row 28 / 21 = 1 and column 48 * 12 / 100
// = 5, so tab 18. Places after the last tab of a part-filled row give 0.
int MemberStrip::tabAt(const QPoint &point) const
{
    if (point.y() < Margin || point.y() >= pageTop() || point.x() < Margin ||
        point.x() >= width() - Margin)
        return 0;
    const int row = (point.y() - Margin) / TabHeight;
    const int column = (point.x() - Margin) * Columns / (width() - 2 * Margin);
    const int tab = row * Columns + column + 1;
    return tab <= count() ? tab : 0;
}

// Starts one pixel above pageTop, so the frame's top line shares the bottom pixel row of the last
// tabs, and reaches the widget's lower edge.
QRect MemberStrip::pageRect() const
{
    return QRect(0, pageTop() - 1, width(), height() - pageTop() + 1);
}

void MemberStrip::drawPage(QPainter &painter, const QRegion &region)
{
    const QRect page = pageRect();
    QStyleOptionTabWidgetFrame frame;
    frame.initFrom(this);
    frame.rect = page;
    frame.shape = QTabBar::RoundedNorth;
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    frame.tabBarRect = QRect(0, 0, width(), pageTop());
    frame.tabBarSize = frame.tabBarRect.size();
    // No gap under the selected tab: in rows of tabs it need not stand on the page.

    // Drawn in bands of forty device rows, only those that the region asks for, so that each
    // fill stays small enough for the painter to do on this thread (see bench/README.md).
    const int band = std::max(1, static_cast<int>(40 / devicePixelRatioF()));
    painter.save();
    for (int top = page.top(); top <= page.bottom(); top += band) {
        const QRect rows(page.left(), top, page.width(), std::min(band, page.bottom() + 1 - top));
        if (!region.intersects(rows))
            continue;
        // The option still describes the whole page and only the clip moves, so the bands join
        // into one unbroken frame. The restore at the end lifts the clip, which would otherwise
        // cut off the tabs drawn next.
        painter.setClipRect(rows);
        style()->drawPrimitive(QStyle::PE_FrameTabWidget, &frame, &painter, this);
    }
    painter.restore();
}

QColor MemberStrip::hoverColour() const
{
    // Lightening the button colour ends at white, the selected tab's colour, on most
    // palettes; a touch of the highlight keeps the two apart on light and dark ones.
    const QColor button = palette().color(QPalette::Button);
    const QColor highlight = palette().color(QPalette::Highlight);
    // Four parts button to one part highlight: 240 and 40 give (960 + 40) / 5 = 200.
    const auto mix = [](int a, int b) {
        return (a * 4 + b) / 5;
    };
    return QColor(mix(button.red(), highlight.red()), mix(button.green(), highlight.green()),
                  mix(button.blue(), highlight.blue()));
}

void MemberStrip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPalette &colours = palette();
    const QRegion &region = event->region();

    drawPage(painter, region);

    // Only the tabs in the region are drawn, since a switch changes two of them; tabs alike
    // are drawn in one call each, and all captions in one glyph run.
    const bool hovering = isEnabled();
    QList<QRect> plain;
    QList<int> captions;
    QRect hovered;
    QRect selected;
    for (int tab = 1; tab <= count(); ++tab) {
        const QRect cell = tabRect(tab);
        if (!region.intersects(cell))
            continue;
        captions.append(tab);
        // The selected tab fills its cell from the top and the others start two pixels lower, so
        // it stands out. Being selected wins over being hovered. The outlines leave out the cell's
        // last column and row, which drawTab adds back.
        if (tab == m_current)
            selected = cell.adjusted(0, 0, -1, -1);
        else if (tab == m_hovered && hovering)
            hovered = cell.adjusted(0, 2, -1, -1);
        else
            plain.append(cell.adjusted(0, 2, -1, -1));
    }
    // Solid fills are the painter's cheapest path: a border fill, then the inside.
    const QColor border = colours.color(QPalette::Mid);
    // The first fill covers the outline plus one pixel right and below, the second all but a
    // one-pixel rim, which remains as the border.
    const auto drawTab = [&painter, &border](const QRect &outline, const QColor &fill) {
        painter.fillRect(outline.adjusted(0, 0, 1, 1), border);
        painter.fillRect(outline.adjusted(1, 1, 0, 0), fill);
    };
    const QColor button = colours.color(QPalette::Button);
    for (const QRect &tab : std::as_const(plain))
        drawTab(tab, button);
    // A rectangle never assigned is invalid, which here means that no such tab lies in the region.
    if (hovered.isValid())
        drawTab(hovered, hoverColour());
    if (selected.isValid()) {
        drawTab(selected, colours.color(QPalette::Base));
        painter.fillRect(QRect(selected.left() + 1, selected.top() + 1, selected.width() - 1, 2),
                         colours.color(QPalette::Highlight));
    }
    // Captions come after all fills, which would otherwise cover them.
    painter.setPen(colours.color(QPalette::ButtonText));
    drawCaptions(painter, captions);

    if (selected.isValid() && hasFocus()) {
        QStyleOptionFocusRect focus;
        focus.initFrom(this);
        // The top inset of 4 keeps the focus frame clear of the highlight stripe.
        focus.rect = selected.adjusted(2, 4, -2, -2);
        focus.backgroundColor = colours.color(QPalette::Base);
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, &painter, this);
    }
}

MemberStrip::Digits MemberStrip::digitsFor(const QFont &font)
{
    const QString text = QStringLiteral("0123456789");
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Digits digits;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // drawCaptions uses a digit's value as its index into the glyphs, which holds only for one run
    // with one glyph per digit. Otherwise, as when the font's digits come from several fonts, the
    // empty advances send every caption to drawText.
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != text.size())
        return digits;
    digits.run = runs.first();
    // Whole pixels, as figures stand on a classic tab, so that each digit always lands alike
    // and its drawn image can be reused.
    const QFontMetricsF metrics(font);
    for (QChar c : text)
        digits.advances.append(std::round(metrics.horizontalAdvance(c)));
    digits.ascent = metrics.ascent();
    digits.descent = metrics.descent();
    return digits;
}

// Follows the shape that paintEvent draws, so a caption stays centred when its tab is raised or
// lowered.
QRect MemberStrip::captionRect(int tab) const
{
    const QRect cell = tabRect(tab);
    return tab == m_current ? cell : cell.adjusted(0, 2, 0, 0);
}

void MemberStrip::drawCaptions(QPainter &painter, const QList<int> &tabs)
{
    if (m_digitsFont != font()) { // also true while there is none
        m_digitsFont = font();
        m_digits = digitsFor(font());
    }
    const Digits &digits = m_digits;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (int tab : tabs) {
        const QString &caption = m_captions.at(tab - 1);
        const QRect shape = captionRect(tab).adjusted(0, 0, -1, 0);
        // std::all_of is true for an empty range, hence the separate test. Digits of other scripts
        // do not count, as the table holds only 0 to 9.
        const bool allDigits =
            !caption.isEmpty() && std::all_of(caption.begin(), caption.end(),
                                              [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits.advances.isEmpty() || !allDigits) {
            painter.drawText(shape, Qt::AlignCenter, caption);
            continue;
        }
        qreal width = 0;
        for (QChar c : caption)
            width += digits.advances.at(c.unicode() - u'0');
        // Centres the caption by hand. With left 10, width 40 and two digits of 7, x is 10 + (40 -
        // 14) / 2 = 23. With height 21, ascent 12 and descent 3, the baseline lies 15 below the
        // top, leaving 3 pixels above and below.
        qreal x = std::round(shape.left() + (shape.width() - width) / 2);
        const qreal baseline = shape.top() + (shape.height() + digits.ascent - digits.descent) / 2;
        for (QChar c : caption) {
            const int digit = c.unicode() - u'0';
            glyphs.append(digits.run.glyphIndexes().at(digit));
            positions.append(QPointF(x, baseline));
            x += digits.advances.at(digit);
        }
    }
    if (glyphs.isEmpty())
        return;
    // The copy keeps the font of the laid-out run; its glyphs and positions are replaced together
    // and match one to one. Positions are already in the strip's coordinates, so the run is drawn
    // at the origin.
    QGlyphRun run = digits.run;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}

void MemberStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const int tab = tabAt(event->position().toPoint()))
        setCurrent(tab);
}

void MemberStrip::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(tabAt(event->position().toPoint()));
}

void MemberStrip::leaveEvent(QEvent *)
{
    setHovered(0);
}

// Both guards are needed because 0 is no tab and has no cell to repaint.
void MemberStrip::setHovered(int tab)
{
    if (tab == m_hovered)
        return;
    if (m_hovered)
        update(tabRect(m_hovered));
    m_hovered = tab;
    if (m_hovered)
        update(tabRect(m_hovered));
}

// Left and Right run on across row ends, since they step by number. Keys not handled here go to
// the base class, which ignores them so that the parent can have them.
void MemberStrip::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrent(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrent(m_current + 1);
        break;
    case Qt::Key_Up:
        setCurrent(m_current - Columns);
        break;
    case Qt::Key_Down:
        setCurrent(m_current + Columns);
        break;
    case Qt::Key_Home:
        setCurrent(1);
        break;
    case Qt::Key_End:
        setCurrent(count());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

// Only the current tab shows the focus frame, so its cell alone is repainted, where the base
// handler would update the whole widget.
void MemberStrip::focusInEvent(QFocusEvent *)
{
    update(tabRect(m_current));
}

void MemberStrip::focusOutEvent(QFocusEvent *)
{
    update(tabRect(m_current));
}
