#pragma once

#include <QColor>
#include <QIcon>

class QPainter;
class QRectF;

// The editors' emblem: a compass rose on a disc of the program's own colour.
namespace AppIcon {

void draw(QPainter &painter, const QRectF &area, const QColor &accent);
QIcon icon(const QColor &accent);

} // namespace AppIcon
