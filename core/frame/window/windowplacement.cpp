#include "windowplacement.h"

#include <QEvent>
#include <QMargins>
#include <QWidget>
#include <QWindow>

namespace {

// Watches a shown window until it has been centred with the frame that the window manager
// gave it, then leaves it where the player may move it.
class Centring : public QObject
{
public:
    Centring(QWidget *window, std::function<QRect()> area)
        : QObject(window), m_window(window), m_area(std::move(area))
    {
        window->installEventFilter(this);
        if (QWindow *handle = window->windowHandle())
            handle->installEventFilter(this);
    }

    void centre()
    {
        m_centredWith = margins();
        m_window->move(WindowPlacement::centredOn(m_window->frameGeometry(), m_area()));
        // Once a frame has been counted there is nothing more to wait for.
        if (!m_centredWith.isNull())
            deleteLater();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Expose || type == QEvent::Move) && margins() != m_centredWith)
            centre();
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

    QWidget *m_window;
    std::function<QRect()> m_area;
    QMargins m_centredWith;
};

} // namespace

namespace WindowPlacement {

QPoint centredOn(const QRect &frame, const QRect &area)
{
    QRect placed = frame;
    placed.moveCenter(area.center());
    return placed.topLeft();
}

void centreOnFrame(QWidget *window, std::function<QRect()> area)
{
    (new Centring(window, std::move(area)))->centre();
}

} // namespace WindowPlacement
