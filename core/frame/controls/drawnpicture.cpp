/*
 * Hands the widget's whole area to a caller's drawing function on every paint, and registers a
 * factory with Qt's accessibility that presents such widgets as graphics.
 */
#include "drawnpicture.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPainter>

namespace {

// Screen readers present the picture as a graphic, named by its accessible name.
QAccessibleInterface *pictureAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("DrawnPicture") && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Graphic);
    return nullptr;
}

} // namespace

DrawnPicture::DrawnPicture(Drawing drawing, QWidget *parent)
    : QWidget(parent), m_drawing(std::move(drawing))
{
    // The static is initialised once, so the factory is installed with the first picture and not
    // again for later ones.
    static const bool accessible = (QAccessible::installFactory(pictureAccessible), true);
    Q_UNUSED(accessible);
    setAttribute(Qt::WA_TranslucentBackground);
}

void DrawnPicture::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_drawing(painter, QRectF(rect()));
}
