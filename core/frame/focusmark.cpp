#include "focusmark.h"

#include <QColor>
#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

#include <cmath>

namespace {

// A control that fills no background of its own, such as a check box, shows its parent's.
QColor shownBackground(const QWidget *control)
{
    const QWidget *filler = control;
    while (!filler->autoFillBackground() && !filler->isWindow() && filler->parentWidget())
        filler = filler->parentWidget();
    return filler->palette().color(filler->backgroundRole());
}

// Paints the focus rectangle over a control right after the control has painted itself, in
// the same paint event. A filter costs no widget of its own and no second paint pass, so the
// controls that carry it cost no more to build or to repaint than plain ones.
class FocusPainter : public QObject
{
public:
    explicit FocusPainter(bool contrasting) : m_contrasting(contrasting) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *control = static_cast<QWidget *>(watched);
        switch (event->type()) {
        case QEvent::Paint:
            if (!control->hasFocus())
                return false;
            // The control paints itself first, under its own clip; QWidget::event is not
            // public, QObject::event is, and reaches the same override.
            static_cast<QObject *>(control)->event(event);
            drawMark(control);
            return true;
        case QEvent::FocusIn:
        case QEvent::FocusOut:
            control->update();
            return false;
        default:
            return false;
        }
    }

private:
    void drawMark(QWidget *control) const
    {
        QPainter painter(control);
        if (m_contrasting) {
            FocusMark::drawContrasting(painter, control->rect(), shownBackground(control));
            return;
        }
        QStyleOptionFocusRect option;
        option.initFrom(control);
        option.backgroundColor = control->palette().color(control->backgroundRole());
        control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
    }

    bool m_contrasting;
};

} // namespace

namespace FocusMark {

void attach(QWidget *control)
{
    static FocusPainter painter(false);
    control->installEventFilter(&painter);
}

void drawContrasting(QPainter &painter, const QRect &area, const QColor &background)
{
    // Contrast ratios are reckoned from relative luminance: black differs more from any
    // colour whose luminance is above about 0.18, white from the others.
    const auto linear = [](float channel) {
        return channel <= 0.04045f ? channel / 12.92f : std::pow((channel + 0.055f) / 1.055f, 2.4f);
    };
    const float luminance = 0.2126f * linear(background.redF()) +
                            0.7152f * linear(background.greenF()) +
                            0.0722f * linear(background.blueF());
    const QColor mark = luminance > 0.179f ? Qt::black : Qt::white;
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

void attachContrasting(QWidget *control)
{
    static FocusPainter painter(true);
    control->installEventFilter(&painter);
}

} // namespace FocusMark
