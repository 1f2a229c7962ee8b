#include "fixedclient.h"

#include <QEvent>
#include <QGuiApplication>
#include <QWidget>

namespace {

// A layout puts the client at the top left of the space it gives it, and it does so again
// each time it runs; the client is moved back to the centre as soon as it is moved or its
// parent resized, before anything is painted.
class Centring : public QObject
{
public:
    Centring(QWidget *client, std::function<QRect()> area)
        : QObject(client), m_client(client), m_area(std::move(area))
    {
        client->installEventFilter(this);
        if (QWidget *parent = client->parentWidget())
            parent->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((watched == m_client && type == QEvent::Move) ||
            (watched == m_client->parentWidget() && type == QEvent::Resize))
            centre();
        return QObject::eventFilter(watched, event);
    }

private:
    void centre()
    {
        const QRect area = m_area();
        const QPoint at(area.left() + std::max(0, (area.width() - m_client->width()) / 2),
                        area.top() + std::max(0, (area.height() - m_client->height()) / 2));
        if (m_client->pos() != at)
            m_client->move(at);
    }

    QWidget *m_client;
    std::function<QRect()> m_area;
};

} // namespace

namespace FixedClient {

bool windowSizeMayBeFixed()
{
    return !QGuiApplication::platformName().startsWith(QLatin1StringView("wayland"));
}

void keepCentred(QWidget *client, std::function<QRect()> area)
{
    new Centring(client, std::move(area));
}

} // namespace FixedClient
