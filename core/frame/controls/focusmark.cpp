#include "focusmark.h"

#include <QAbstractScrollArea>
#include <QColor>
#include <QCoreApplication>
#include <QEvent>
#include <QPainter>
#include <QSet>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace {

constexpr int RingWidth = 2;

double luminance(const QColor &colour)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

double contrast(const QColor &a, const QColor &b)
{
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// What shows behind a widget that fills no background of its own: the nearest ancestor's.
QColor shownBackground(const QWidget *widget)
{
    const QWidget *filler = widget;
    while (!filler->autoFillBackground() && !filler->isWindow() && filler->parentWidget())
        filler = filler->parentWidget();
    return filler->palette().color(filler->backgroundRole());
}

// The ring around the control, in its parent's coordinates.
QRect outerRing(const QWidget *control)
{
    return control->geometry().adjusted(-RingWidth, -RingWidth, RingWidth, RingWidth);
}

// Whether the whole ring around the control shows on its parent.
bool ringFitsOutside(const QWidget *control)
{
    return control->parentWidget()->rect().contains(outerRing(control));
}

// Where a control paints: a scroll area's viewport covers it.
QWidget *canvasOf(QWidget *control)
{
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        return area->viewport();
    return control;
}

// The part of the control that its ancestors leave showing, in its own coordinates. Its
// visible region would leave out what its own children cover, such as a scroll area's
// viewport.
QRect shownPart(const QWidget *control)
{
    QRect shown = control->rect();
    QPoint offset(0, 0);
    for (const QWidget *w = control; !w->isWindow() && w->parentWidget(); w = w->parentWidget()) {
        offset += w->pos();
        shown &= w->parentWidget()->rect().translated(-offset);
    }
    return shown;
}

void fillRing(QPainter &painter, const QRect &outer, const QColor &colour)
{
    const QRect inner = outer.adjusted(RingWidth, RingWidth, -RingWidth, -RingWidth);
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), RingWidth), colour);
    painter.fillRect(QRect(outer.left(), inner.bottom() + 1, outer.width(), RingWidth), colour);
    painter.fillRect(QRect(outer.left(), inner.top(), RingWidth, inner.height()), colour);
    painter.fillRect(QRect(inner.right() + 1, inner.top(), RingWidth, inner.height()), colour);
}

// Paints the rings of the marked controls that have the focus: on a parent around its
// children, and on a control's own canvas where its ring would not fit outside it. Painting
// comes after the widget's own, in the same paint event: a filter costs no widget of its own
// and no second paint pass. It knows its controls itself, since a property looked up by name
// in every paint cost a switch of member or port more than the rest of the filter.
class RingPainter : public QObject
{
public:
    void mark(QWidget *control)
    {
        if (m_marked.contains(control))
            return;
        m_marked.insert(control);
        // Before its memory can hold another widget, which must not inherit the mark.
        connect(control, &QObject::destroyed, this,
                [this](QObject *gone) { m_marked.remove(gone); });
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *widget = qobject_cast<QWidget *>(watched); // none once it is being destroyed
        if (!widget)
            return false;
        switch (event->type()) {
        case QEvent::Paint:
            return paintOver(widget, event);
        case QEvent::FocusIn:
        case QEvent::FocusOut:
        case QEvent::Move:
        case QEvent::Resize:
        case QEvent::Hide:
            if (isMarked(widget))
                repaintRing(widget);
            return false;
        default:
            return false;
        }
    }

    static void repaintRing(QWidget *control)
    {
        if (QWidget *parent = control->parentWidget())
            parent->update(outerRing(control));
        canvasOf(control)->update();
    }

private:
    bool isMarked(const QWidget *control) const { return m_marked.contains(control); }

    // The widget paints itself first, under its own clip, through the filters after this one:
    // a scroll area paints its viewport from one of them.
    void paintFirst(QWidget *widget, QEvent *event)
    {
        widget->removeEventFilter(this);
        QCoreApplication::sendEvent(widget, event);
        widget->installEventFilter(this);
    }

    bool paintOver(QWidget *widget, QEvent *event)
    {
        QList<QWidget *> around;
        for (QObject *child : widget->children()) {
            auto *control = qobject_cast<QWidget *>(child);
            if (control && isMarked(control) && control->hasFocus() && control->isVisible())
                around.append(control);
        }
        QWidget *owner = widget;
        if (!isMarked(owner) && owner->parentWidget() && isMarked(owner->parentWidget()) &&
            canvasOf(owner->parentWidget()) == owner)
            owner = owner->parentWidget();
        const bool inside = isMarked(owner) && owner->hasFocus() && canvasOf(owner) == widget &&
                            owner->parentWidget() && !ringFitsOutside(owner);
        if (around.isEmpty() && !inside)
            return false;

        paintFirst(widget, event);
        QPainter painter(widget);
        for (const QWidget *control : std::as_const(around))
            fillRing(painter, outerRing(control), markColourOn(widget));
        if (inside)
            fillEdgesInside(painter, owner, widget);
        return true;
    }

    // The sides of the ring that the parent cannot show are drawn along the inside of the
    // control's edges that show, over its frame or margin: above a box at the top of a panel,
    // or below the credits, which run past the About box's edge.
    static void fillEdgesInside(QPainter &painter, QWidget *control, QWidget *canvas)
    {
        const QRect parent = control->parentWidget()->rect();
        const QRect ring = outerRing(control);
        const QRect shown = shownPart(control).translated(-canvas->mapTo(control, QPoint(0, 0)));
        const QColor colour =
            FocusMark::contrastingColour(control->palette().color(control->backgroundRole()),
                                         control->palette().color(QPalette::Highlight));
        if (ring.top() < parent.top())
            painter.fillRect(QRect(shown.left(), shown.top(), shown.width(), RingWidth), colour);
        if (ring.bottom() > parent.bottom())
            painter.fillRect(
                QRect(shown.left(), shown.bottom() + 1 - RingWidth, shown.width(), RingWidth),
                colour);
        if (ring.left() < parent.left())
            painter.fillRect(QRect(shown.left(), shown.top(), RingWidth, shown.height()), colour);
        if (ring.right() > parent.right())
            painter.fillRect(
                QRect(shown.right() + 1 - RingWidth, shown.top(), RingWidth, shown.height()),
                colour);
    }

    static QColor markColourOn(const QWidget *widget)
    {
        return FocusMark::contrastingColour(shownBackground(widget),
                                            widget->palette().color(QPalette::Highlight));
    }

    QSet<const QObject *> m_marked;
};

RingPainter &ringPainter()
{
    static RingPainter painter;
    return painter;
}

} // namespace

namespace FocusMark {

QColor contrastingColour(const QColor &background, const QColor &highlight)
{
    // Well above 3:1, since what shows behind a panel, such as the strip's page, may be a shade
    // off the colour the panel is told.
    if (contrast(highlight, background) >= 4.5)
        return highlight;
    // Black differs more from any colour whose luminance is above about 0.18, white from the
    // others.
    return luminance(background) > 0.179 ? QColor(Qt::black) : QColor(Qt::white);
}

void drawContrasting(QPainter &painter, const QRect &area, const QColor &background)
{
    const QColor mark = luminance(background) > 0.179 ? Qt::black : Qt::white;
    // Bars three pixels high above and below and two wide at the sides cover at least as
    // much as a two-pixel ring along the outline would, on any control twelve or more pixels
    // wide, and leave a short caption its width.
    constexpr int across = 3;
    constexpr int side = 2;
    const int inside = area.height() - 2 * across;
    painter.fillRect(QRect(area.left(), area.top(), area.width(), across), mark);
    painter.fillRect(QRect(area.left(), area.bottom() + 1 - across, area.width(), across), mark);
    painter.fillRect(QRect(area.left(), area.top() + across, side, inside), mark);
    painter.fillRect(QRect(area.right() + 1 - side, area.top() + across, side, inside), mark);
}

void attach(QWidget *control)
{
    ringPainter().mark(control);
    control->installEventFilter(&ringPainter());
    if (QWidget *parent = control->parentWidget())
        parent->installEventFilter(&ringPainter());
    if (QWidget *canvas = canvasOf(control); canvas != control)
        canvas->installEventFilter(&ringPainter());
}

} // namespace FocusMark
