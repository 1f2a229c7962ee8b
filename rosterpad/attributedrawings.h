#pragma once

class QPainter;
class QRectF;

// The seven small pictures beside the attribute boxes, drawn in a 24 × 16 grid that is
// scaled to the area, so they stay sharp at any screen scale.
namespace AttributeDrawings {

void flag(QPainter &painter, const QRectF &area);
void anchor(QPainter &painter, const QRectF &area);
void bookWithQuill(QPainter &painter, const QRectF &area);
void exclamationMark(QPainter &painter, const QRectF &area);
void fist(QPainter &painter, const QRectF &area);
void sword(QPainter &painter, const QRectF &area);
void heart(QPainter &painter, const QRectF &area);

} // namespace AttributeDrawings
