#include "focusmark.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace {

// Paints the focus rectangle over a control right after the control has painted itself, in
// the same paint event. A filter costs no widget of its own and no second paint pass, so the
// controls that carry it cost no more to build or to repaint than plain ones.
class FocusPainter : public QObject
{
public:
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
    static void drawMark(QWidget *control)
    {
        QPainter painter(control);
        QStyleOptionFocusRect option;
        option.initFrom(control);
        option.backgroundColor = control->palette().color(control->backgroundRole());
        control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, control);
    }
};

} // namespace

namespace FocusMark {

void attach(QWidget *control)
{
    static FocusPainter painter;
    control->installEventFilter(&painter);
}

} // namespace FocusMark
