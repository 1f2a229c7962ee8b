#pragma once

#include <QWidget>

#include <functional>

class QPainter;

// A picture drawn with vector strokes at paint time, so it stays crisp at any screen scale.
class DrawnPicture : public QWidget
{
    Q_OBJECT
public:
    using Drawing = std::function<void(QPainter &painter, const QRectF &area)>;

    DrawnPicture(Drawing drawing, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Drawing m_drawing;
};
