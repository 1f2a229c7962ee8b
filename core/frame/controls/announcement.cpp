#include "announcement.h"

#include <QAccessible>
#include <QString>

namespace Announcement {

void tell(QObject *source, const QString &text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    if (!QAccessible::isActive())
        return;
    QAccessibleAnnouncementEvent event(source, text);
    QAccessible::updateAccessibility(&event);
#else
    Q_UNUSED(source);
    Q_UNUSED(text);
#endif
}

} // namespace Announcement
