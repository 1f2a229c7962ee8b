/*
 * Marks keyboard focus by laying a see-through child widget over a control. Attaching creates the
 * overlay, which then listens to the control through an event filter. A resize makes it cover the
 * control again, and a focus change makes it repaint; while the control has focus, painting asks
 * the control's own style for the rectangle.
 */
#include "focusmark.h"

#include <QEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QWidget>

namespace {

// A child that lies over the whole control and draws only the focus rectangle, so the
// control paints as it always does underneath.
class FocusOverlay : public QWidget
{
public:
    explicit FocusOverlay(QWidget *control) : QWidget(control), m_control(control)
    {
        // The overlay lies on top, so without this it would take the clicks meant for the control.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(control->rect());
        control->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == m_control) {
            switch (event->type()) {
            case QEvent::Resize:
                setGeometry(m_control->rect());
                break;
            case QEvent::FocusIn:
            case QEvent::FocusOut:
                update();
                break;
            default:
                break;
            }
        }
        return QWidget::eventFilter(watched, event);
    }

    void paintEvent(QPaintEvent *) override
    {
        if (!m_control->hasFocus())
            return;
        QPainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(m_control);
        option.rect = rect();
        option.backgroundColor = m_control->palette().color(m_control->backgroundRole());
        m_control->style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &painter, m_control);
    }

private:
    QWidget *m_control;
};

} // namespace

namespace FocusMark {

void attach(QWidget *control)
{
    // The control is the overlay's parent and deletes it, so nothing need keep this pointer.
    new FocusOverlay(control);
}

} // namespace FocusMark
