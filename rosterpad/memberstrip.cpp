#include "memberstrip.h"

#include "announcement.h"
#include "focusmark.h"
#include "memberstripaccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionTabWidgetFrame>
#include <QTabBar>
#include <QToolTip>

#include <algorithm>

namespace {

constexpr int TabHeight = 21;
constexpr int Margin = 2;

} // namespace

MemberStrip::MemberStrip(int count, QWidget *parent)
    : QWidget(parent), m_captions(count), m_descriptions(count)
{
    static const bool accessible =
        (QAccessible::installFactory(MemberStripAccessible::factory), true);
    Q_UNUSED(accessible);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void MemberStrip::setCurrent(int tab)
{
    tab = std::clamp(tab, 1, count());
    if (tab == m_current)
        return;
    const int previous = m_current;
    update(tabRect(m_current));
    m_current = tab;
    update(tabRect(m_current));
    if (QAccessible::isActive()) {
        // Both tabs announce their selected state, so that a reader that follows one tab
        // hears it lose the selection too. Qt's AT-SPI bridge tells a tab's selected state
        // only on selection events, and ignores it in a state change.
        QAccessibleEvent lost(this, QAccessible::SelectionRemove);
        lost.setChild(previous - 1);
        QAccessible::updateAccessibility(&lost);
        tellFocusedTab();
        QAccessibleEvent selection(this, QAccessible::Selection);
        selection.setChild(tab - 1);
        QAccessible::updateAccessibility(&selection);
        // A switch made from a box leaves the focus there: readers hear of it only so.
        if (!hasFocus())
            Announcement::tell(this, spokenTab(tab));
    }
    Q_EMIT currentChanged(tab);
}

QString MemberStrip::spokenTab(int tab) const
{
    return description(tab).isEmpty() ? caption(tab)
                                      : tr("%1, %2").arg(caption(tab), description(tab));
}

void MemberStrip::tellFocusedTab()
{
    if (!hasFocus() || !QAccessible::isActive())
        return;
    QAccessibleEvent focus(this, QAccessible::Focus);
    focus.setChild(m_current - 1);
    QAccessible::updateAccessibility(&focus);
}

void MemberStrip::setCaption(int tab, const QString &caption)
{
    m_captions[tab - 1] = caption;
    update(tabRect(tab));
}

void MemberStrip::setDescription(int tab, const QString &description)
{
    if (m_descriptions.at(tab - 1) == description)
        return;
    m_descriptions[tab - 1] = description;
    if (QAccessible::isActive()) {
        QAccessibleEvent changed(this, QAccessible::DescriptionChanged);
        changed.setChild(tab - 1);
        QAccessible::updateAccessibility(&changed);
    }
}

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
    const int rows = (count() + Columns - 1) / Columns;
    return Margin + rows * TabHeight;
}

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
        if (tab == m_current)
            selected = cell.adjusted(0, 0, -1, -1);
        else if (tab == m_hovered && hovering)
            hovered = cell.adjusted(0, 2, -1, -1);
        else
            plain.append(cell.adjusted(0, 2, -1, -1));
    }
    // Solid fills are the painter's cheapest path: a border fill, then the inside.
    const QColor border = colours.color(QPalette::Mid);
    const auto drawTab = [&painter, &border](const QRect &outline, const QColor &fill) {
        painter.fillRect(outline.adjusted(0, 0, 1, 1), border);
        painter.fillRect(outline.adjusted(1, 1, 0, 0), fill);
    };
    const QColor button = colours.color(QPalette::Button);
    for (const QRect &tab : std::as_const(plain))
        drawTab(tab, button);
    if (hovered.isValid())
        drawTab(hovered, hoverColour());
    if (selected.isValid()) {
        drawTab(selected, colours.color(QPalette::Base));
        painter.fillRect(QRect(selected.left() + 1, selected.top() + 1, selected.width() - 1, 2),
                         colours.color(QPalette::Highlight));
    }
    painter.setPen(colours.color(QPalette::ButtonText));
    drawCaptions(painter, captions);

    // The strip has the focus from the start and its keys work at once, so the mark shows
    // whenever it has the focus, not only after a Tab as the style's own mark would.
    if (selected.isValid() && hasFocus())
        FocusMark::drawContrasting(painter, tabRect(m_current), colours.color(QPalette::Base));
}

QRect MemberStrip::captionRect(int tab) const
{
    const QRect cell = tabRect(tab);
    return tab == m_current ? cell : cell.adjusted(0, 2, 0, 0);
}

void MemberStrip::drawCaptions(QPainter &painter, const QList<int> &tabs)
{
    QList<std::pair<QRect, QString>> captions;
    for (int tab : tabs)
        captions.append({captionRect(tab).adjusted(0, 0, -1, 0), m_captions.at(tab - 1)});
    m_figures.draw(painter, font(), captions);
}

bool MemberStrip::event(QEvent *event)
{
    if (event->type() != QEvent::ToolTip)
        return QWidget::event(event);
    const auto *help = static_cast<QHelpEvent *>(event);
    const int tab = tabAt(help->pos());
    if (tab && !description(tab).isEmpty())
        QToolTip::showText(help->globalPos(), description(tab), this, tabRect(tab));
    else
        QToolTip::hideText();
    return true;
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

void MemberStrip::keyPressEvent(QKeyEvent *event)
{
    const std::optional<int> tab = m_keys.target(*event, m_current, m_descriptions, Columns);
    if (!tab) {
        QWidget::keyPressEvent(event);
        return;
    }
    if (*tab)
        setCurrent(*tab);
    event->accept();
}

void MemberStrip::focusInEvent(QFocusEvent *)
{
    update(tabRect(m_current));
    // Qt tells tools that the strip has the focus once this returns; the selected tab tells
    // it after that, so that the tab is what holds it, as a tab bar's tab does.
    QMetaObject::invokeMethod(this, &MemberStrip::tellFocusedTab, Qt::QueuedConnection);
}

void MemberStrip::focusOutEvent(QFocusEvent *)
{
    update(tabRect(m_current));
}
