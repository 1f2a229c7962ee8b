/*
 * Draws seven small pictures from vector shapes on a grid of 24 by 16 units. Each function first
 * makes a Grid, which fits those units to the given area, and then draws from back to front, as
 * later shapes cover earlier ones. The Grid gives the painter back its former state when the
 * function ends.
 */
#include "attributedrawings.h"

#include <QPainter>
#include <QPainterPath>

namespace AttributeDrawings {
namespace {

const QColor Ink(0x3A, 0x2E, 0x22);

// Maps the 24 × 16 drawing grid onto the area, keeping its proportions.
class Grid
{
public:
    // The smaller scale makes the whole grid fit, and the rest of the area is split evenly. An
    // area of 48 by 48 at the origin gives min(2, 3) = 2 and a drawing of 48 by 32, moved down by
    // 24 - 16 = 8. The move comes before the scaling because it is in the area's units.
    Grid(QPainter &painter, const QRectF &area) : m_painter(painter)
    {
        m_painter.save();
        const qreal scale = std::min(area.width() / 24, area.height() / 16);
        m_painter.translate(area.center().x() - 12 * scale, area.center().y() - 8 * scale);
        m_painter.scale(scale, scale);
        m_painter.setRenderHint(QPainter::Antialiasing);
    }
    // Needs a named Grid that lives as long as the drawing: a temporary would undo the mapping at
    // once.
    ~Grid() { m_painter.restore(); }

private:
    QPainter &m_painter;
};

// The width is in grid units, so lines thicken along with the picture.
QPen inkPen(qreal width)
{
    return QPen(Ink, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
}

} // namespace

void flag(QPainter &painter, const QRectF &area)
{
    const Grid grid(painter, area);
    painter.setPen(inkPen(1.4));
    painter.drawLine(QPointF(6, 1.5), QPointF(6, 15));
    QPainterPath cloth;
    cloth.moveTo(6.7, 2);
    cloth.cubicTo(10, 0.5, 13, 4, 19, 2.2);
    cloth.lineTo(19, 9);
    // The lower edge is the upper one moved down by 6.8 and run backwards, so the cloth keeps its
    // height along the wave.
    cloth.cubicTo(13, 10.8, 10, 7.3, 6.7, 8.8);
    cloth.closeSubpath();
    painter.setPen(inkPen(0.8));
    painter.setBrush(QColor(0xC0, 0x30, 0x28));
    painter.drawPath(cloth);
}

void anchor(QPainter &painter, const QRectF &area)
{
    const Grid grid(painter, area);
    painter.setPen(inkPen(1.5));
    // The arms are an open path, which a brush would fill as if it were closed.
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(QPointF(12, 2.6), 1.5, 1.5);
    painter.drawLine(QPointF(12, 4.1), QPointF(12, 14.5));
    painter.drawLine(QPointF(8.5, 6), QPointF(15.5, 6));
    QPainterPath arms;
    arms.moveTo(6, 10);
    arms.quadTo(7, 14.5, 12, 14.5);
    arms.quadTo(17, 14.5, 18, 10);
    painter.drawPath(arms);
    painter.setBrush(Ink);
    painter.drawPolygon(QPolygonF({QPointF(4.8, 11), QPointF(6, 8.6), QPointF(7.4, 11)}));
    painter.drawPolygon(QPolygonF({QPointF(16.6, 11), QPointF(18, 8.6), QPointF(19.2, 11)}));
}

void bookWithQuill(QPainter &painter, const QRectF &area)
{
    const Grid grid(painter, area);
    painter.setPen(inkPen(0.8));
    painter.setBrush(QColor(0xF8, 0xF4, 0xE4));
    QPainterPath pages;
    pages.moveTo(2, 5);
    pages.quadTo(6.5, 3.5, 11, 5.5);
    pages.lineTo(11, 15);
    pages.quadTo(6.5, 13, 2, 14.5);
    pages.closeSubpath();
    // The second page is left open at x = 11, where the first has already drawn the spine; filling
    // closes it anyway.
    pages.moveTo(11, 5.5);
    pages.quadTo(15.5, 3.5, 20, 5);
    pages.lineTo(20, 14.5);
    pages.quadTo(15.5, 13, 11, 15);
    painter.drawPath(pages);
    painter.setPen(inkPen(0.5));
    for (qreal y : {7.5, 9.5, 11.5}) {
        // The lines of writing drop by 0.3 towards the spine, following the pages.
        painter.drawLine(QPointF(3.5, y), QPointF(9.5, y + 0.3));
        painter.drawLine(QPointF(12.5, y + 0.3), QPointF(18.5, y));
    }
    // The quill, leaning across the right-hand page.
    QPainterPath feather;
    feather.moveTo(14, 12);
    feather.cubicTo(16, 6, 19, 2.5, 23, 0.8);
    feather.cubicTo(22, 4.5, 19, 8.5, 14, 12);
    painter.setPen(inkPen(0.6));
    painter.setBrush(QColor(0x6A, 0x8C, 0xB8));
    painter.drawPath(feather);
    painter.setPen(inkPen(0.9));
    painter.drawLine(QPointF(14, 12), QPointF(13, 13.8));
}

void exclamationMark(QPainter &painter, const QRectF &area)
{
    const Grid grid(painter, area);
    // Without a pen, the shapes keep their exact size and have no ink outline.
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC0, 0x30, 0x28));
    QPainterPath bar;
    bar.moveTo(10.2, 1.2);
    bar.lineTo(13.8, 1.2);
    bar.lineTo(12.9, 10.6);
    bar.lineTo(11.1, 10.6);
    bar.closeSubpath();
    painter.drawPath(bar);
    painter.drawEllipse(QPointF(12, 13.6), 1.8, 1.8);
}

void fist(QPainter &painter, const QRectF &area)
{
    const Grid grid(painter, area);
    painter.setPen(inkPen(0.8));
    painter.setBrush(QColor(0xE8, 0xB8, 0x8A));
    // Wrist and the back of the hand.
    painter.drawRoundedRect(QRectF(3, 6.5, 5, 6), 1, 1);
    painter.drawRoundedRect(QRectF(7, 4, 9, 10), 2.5, 2.5);
    // Four curled fingers, knuckles to the right.
    for (int i = 0; i < 4; ++i)
        painter.drawRoundedRect(QRectF(14, 3.8 + i * 2.6, 6.5, 2.8), 1.4, 1.4);
    // The thumb folded over the fingers.
    QPainterPath thumb;
    thumb.moveTo(8.5, 11);
    thumb.quadTo(12, 9.5, 16.5, 10.6);
    thumb.quadTo(17.5, 12.4, 16, 13);
    thumb.quadTo(12, 12.8, 8.5, 13.5);
    // The path stays open on its left, so no line parts the thumb from the hand.
    painter.drawPath(thumb);
}

void sword(QPainter &painter, const QRectF &area)
{
    const Grid grid(painter, area);
    painter.setPen(inkPen(0.7));
    painter.setBrush(QColor(0xD8, 0xDC, 0xE2));
    QPainterPath blade;
    blade.moveTo(9, 7);
    blade.lineTo(22.5, 7.5);
    blade.lineTo(23.5, 8);
    blade.lineTo(22.5, 8.5);
    blade.lineTo(9, 9);
    blade.closeSubpath();
    painter.drawPath(blade);
    painter.setBrush(QColor(0xC8, 0xA0, 0x3C));
    // The guard is drawn over the blade's blunt end at x = 9 and meets the grip at 7.3. All parts
    // are centred on y = 8.
    painter.drawRoundedRect(QRectF(7.3, 3.5, 1.8, 9), 0.8, 0.8);
    painter.setBrush(QColor(0x6A, 0x3E, 0x22));
    painter.drawRect(QRectF(2.5, 7.2, 4.8, 1.6));
    painter.setBrush(QColor(0xC8, 0xA0, 0x3C));
    painter.drawEllipse(QPointF(1.8, 8), 1.1, 1.1);
}

void heart(QPainter &painter, const QRectF &area)
{
    const Grid grid(painter, area);
    QPainterPath shape;
    shape.moveTo(12, 15);
    // The two halves mirror each other about x = 12, as with the control points at 4 and 20, so a
    // change to one side needs its match on the other.
    shape.cubicTo(4, 9.5, 3.5, 5, 5.5, 3);
    shape.cubicTo(7.5, 1, 11, 1.8, 12, 4.6);
    shape.cubicTo(13, 1.8, 16.5, 1, 18.5, 3);
    shape.cubicTo(20.5, 5, 20, 9.5, 12, 15);
    painter.setPen(inkPen(0.8));
    painter.setBrush(QColor(0xC8, 0x22, 0x30));
    painter.drawPath(shape);
}

} // namespace AttributeDrawings
