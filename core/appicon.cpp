#include "appicon.h"

#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <cmath>

namespace AppIcon {

void draw(QPainter &painter, const QRectF &area, const QColor &accent)
{
    const qreal side = std::min(area.width(), area.height());
    const QRectF disc(area.center().x() - side / 2, area.center().y() - side / 2, side, side);
    const QPointF c = disc.center();
    const qreal r = side / 2;

    painter.save();
    painter.setPen(QPen(QColor(0x20, 0x20, 0x20), std::max(1.0, side / 32)));
    painter.setBrush(accent);
    painter.drawEllipse(disc.adjusted(r * 0.04, r * 0.04, -r * 0.04, -r * 0.04));
    painter.setPen(QPen(QColor(0xF4, 0xEC, 0xD0), std::max(1.0, side / 24)));
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(c, r * 0.72, r * 0.72);

    // Eight points: the four long ones light on one side and dark on the other.
    for (int i = 0; i < 8; ++i) {
        const qreal angle = i * M_PI / 4;
        const qreal length = (i % 2 == 0) ? r * 0.9 : r * 0.5;
        const qreal width = r * 0.16;
        const QPointF tip(c.x() + std::sin(angle) * length, c.y() - std::cos(angle) * length);
        const QPointF left(c.x() + std::sin(angle - M_PI / 2) * width,
                           c.y() - std::cos(angle - M_PI / 2) * width);
        const QPointF right(c.x() + std::sin(angle + M_PI / 2) * width,
                            c.y() - std::cos(angle + M_PI / 2) * width);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0xF4, 0xEC, 0xD0));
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
