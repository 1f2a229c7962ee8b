#include "appicon.h"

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

QIcon icon(const QColor &accent)
{
    QIcon result;
    for (int size : {16, 24, 32, 48, 64, 128}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        draw(painter, QRectF(0, 0, size, size), accent);
        painter.end();
        result.addPixmap(pixmap);
    }
    return result;
}

} // namespace AppIcon
