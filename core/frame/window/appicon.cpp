#include "appicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>
#include <cmath>
#include <utility>

namespace AppIcon {

void draw(QPainter &painter, const QRectF &area, const QColor &accent)
{
    const qreal side = std::min(area.width(), area.height());
    const QPointF c = area.center();
    const qreal r = side / 2;
    const QColor light(0xF4, 0xEC, 0xD0);

    // Filled shapes only, each outline a ring between two circles: stroking would go through
    // Qt's stroker and the maths library, and bring their code into memory for the icon alone.
    painter.save();
    painter.setPen(Qt::NoPen);
    const qreal rim = std::max(1.0, side / 32);
    painter.setBrush(QColor(0x20, 0x20, 0x20));
    painter.drawEllipse(c, r * 0.96 + rim / 2, r * 0.96 + rim / 2);
    painter.setBrush(accent);
    painter.drawEllipse(c, r * 0.96 - rim / 2, r * 0.96 - rim / 2);
    const qreal band = std::max(1.0, side / 24);
    QPainterPath ring;
    ring.addEllipse(c, r * 0.72 + band / 2, r * 0.72 + band / 2);
    ring.addEllipse(c, r * 0.72 - band / 2, r * 0.72 - band / 2);
    painter.setBrush(light);
    painter.drawPath(ring);

    // Eight points, clockwise from north: the four long ones light on one side and dark on
    // the other.
    constexpr qreal h = M_SQRT1_2;
    static constexpr std::array<std::pair<qreal, qreal>, 8> toward = {
        {{0, -1}, {h, -h}, {1, 0}, {h, h}, {0, 1}, {-h, h}, {-1, 0}, {-h, -h}}};
    const auto from = [&](int i, qreal distance) {
        const auto [x, y] = toward[std::size_t(i % 8)];
        return QPointF(c.x() + x * distance, c.y() + y * distance);
    };
    for (int i = 0; i < 8; ++i) {
        const QPointF tip = from(i, (i % 2 == 0) ? r * 0.9 : r * 0.5);
        const QPointF left = from(i + 6, r * 0.16);
        const QPointF right = from(i + 2, r * 0.16);
        painter.setBrush(light);
        painter.drawPolygon(QPolygonF({c, left, tip}));
        painter.setBrush(QColor(0x3A, 0x2A, 0x1A));
        painter.drawPolygon(QPolygonF({c, tip, right}));
    }
    painter.restore();
}

namespace {

// Draws the emblem at whatever size the platform asks for, when it asks, so the icon is sharp
// at every scale and costs nothing until it is first shown.
class EmblemEngine : public QIconEngine
{
public:
    explicit EmblemEngine(const QColor &accent) : m_accent(accent) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode, QIcon::State) override
    {
        painter->save();
        painter->setRenderHint(QPainter::Antialiasing);
        draw(*painter, QRectF(rect), m_accent);
        painter->restore();
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        QPixmap result(size);
        result.fill(Qt::transparent);
        QPainter painter(&result);
        paint(&painter, QRect(QPoint(0, 0), size), mode, state);
        return result;
    }

    // Without sizes of its own, the window system would have the emblem drawn at 128 pixels
    // too, at every start.
    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {QSize(16, 16), QSize(32, 32), QSize(48, 48)};
    }

    QIconEngine *clone() const override { return new EmblemEngine(m_accent); }

private:
    QColor m_accent;
};

} // namespace

QIcon icon(const QColor &accent)
{
    return QIcon(new EmblemEngine(accent));
}

} // namespace AppIcon
