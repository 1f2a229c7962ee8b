/*
 * A see-through widget that, on each repaint, hands its whole area to the drawing function it was
 * given.
 */
#include "drawnpicture.h"

#include <QPainter>

DrawnPicture::DrawnPicture(Drawing drawing, QWidget *parent)
    : QWidget(parent), m_drawing(std::move(drawing))
{
    setAttribute(Qt::WA_TranslucentBackground);
}

void DrawnPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_drawing(painter, QRectF(rect()));
}
