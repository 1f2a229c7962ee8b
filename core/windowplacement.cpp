#include "windowplacement.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

namespace {

// Watches a window from its first show until it has been centred with the frame that the
// window manager gave it, then leaves it where the player may move it.
class Centring : public QObject
{
public:
    Centring(QWidget *window, std::function<QRect()> area)
        : QObject(window), m_window(window), m_area(std::move(area))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        switch (event->type()) {
        case QEvent::Show:
            if (watched == m_window && !m_shown) {
                m_shown = true;
                if (QWindow *handle = m_window->windowHandle())
                    handle->installEventFilter(this);
                centre();
            }
            break;
        case QEvent::Expose:
        case QEvent::Move:
            if (m_shown && margins() != m_centredWith)
                centre();
            break;
        default:
            break;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QMargins margins() const
    {
        const QRect frame = m_window->frameGeometry();
        const QRect inner = m_window->geometry();
        return {inner.left() - frame.left(), inner.top() - frame.top(),
                frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    }

    void centre()
    {
        m_centredWith = margins();
        m_window->move(WindowPlacement::centredOn(m_window->frameGeometry(), m_area()));
        // Once a frame has been counted there is nothing more to wait for.
        if (!m_centredWith.isNull())
            deleteLater();
    }

    QWidget *m_window;
    std::function<QRect()> m_area;
    QMargins m_centredWith;
    bool m_shown = false;
};

} // namespace

namespace WindowPlacement {

QPoint centredOn(const QRect &frame, const QRect &area)
{
    QRect placed = frame;
    placed.moveCenter(area.center());
    return placed.topLeft();
}

void centreWhenShown(QWidget *window, std::function<QRect()> area)
{
    new Centring(window, std::move(area));
}

} // namespace WindowPlacement
