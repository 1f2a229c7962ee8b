#include "announcement.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QVariant>
#include <QWidget>

namespace Announcement {

namespace {

constexpr const char *TellerName = "corvantaTeller";
constexpr const char *Told = "corvantaTold";

#if QT_VERSION < QT_VERSION_CHECK(6, 8, 0)

// A window's teller: a widget that never shows on screen, which tools know as a notification
// named by what it tells. Orca speaks a notification each time it is told that it shows.
class TellerAccessible : public QAccessibleWidget
{
public:
    explicit TellerAccessible(QWidget *teller)
        : QAccessibleWidget(teller, QAccessible::Notification)
    {
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name)
            return widget()->property(Told).toString();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *tellerFactory(const QString &, QObject *object)
{
    if (object && object->isWidgetType() && object->objectName() == QLatin1String(TellerName))
        return new TellerAccessible(static_cast<QWidget *>(object));
    return nullptr;
}

QWidget *tellerOf(QWidget *window)
{
    static const bool installed = (QAccessible::installFactory(tellerFactory), true);
    Q_UNUSED(installed);
    if (auto *teller =
            window->findChild<QWidget *>(QLatin1String(TellerName), Qt::FindDirectChildrenOnly))
        return teller;
    auto *teller = new QWidget(window);
    teller->setObjectName(QLatin1String(TellerName));
    teller->hide();
    return teller;
}

void send(QWidget *source, const QString &text)
{
    QWidget *teller = tellerOf(source->window());
    teller->setProperty(Told, text);
    QAccessibleEvent shown(teller, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}

#else

void send(QWidget *source, const QString &text)
{
    QAccessibleAnnouncementEvent event(source, text);
    QAccessible::updateAccessibility(&event);
}

#endif

} // namespace

void tell(QObject *source, const QString &text)
{
    auto *widget = qobject_cast<QWidget *>(source);
    if (!widget || text.isEmpty() || !QAccessible::isActive())
        return;
    // Queued behind the events of the change under way, which a reader would otherwise speak
    // after the telling, cutting it off.
    QMetaObject::invokeMethod(
        widget, [widget, text] { send(widget, text); }, Qt::QueuedConnection);
}

} // namespace Announcement
