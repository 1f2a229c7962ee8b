#include "inertboxaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QLineEdit>

namespace {

constexpr const char *InertMark = "corvantaInertBox";

class DisabledBox : public QAccessibleWidget
{
public:
    explicit DisabledBox(QLineEdit *box) : QAccessibleWidget(box, QAccessible::EditableText) {}

    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        return state;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return static_cast<const QLineEdit *>(widget())->text();
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface *disabledBoxAccessible(const QString &, QObject *object)
{
    auto *box = qobject_cast<QLineEdit *>(object);
    if (box && InertBoxAccessible::standsIn(box))
        return new DisabledBox(box);
    return nullptr;
}

} // namespace

namespace InertBoxAccessible {

bool standsIn(const QLineEdit *box)
{
    return box->property(InertMark).toBool() && !box->isEnabled();
}

void follow(QLineEdit *box)
{
    static const bool installed = (QAccessible::installFactory(disabledBoxAccessible), true);
    Q_UNUSED(installed);
    box->setProperty(InertMark, true);
    // Interfaces are kept per object once made: dropping the box's one lets the next query
    // make the one that fits. Tools that hold the old one hear it go and the new one come,
    // as for a box of its own.
    QAccessibleInterface *made = QAccessible::queryAccessibleInterface(box);
    if (!made)
        return;
    if (QAccessible::isActive()) {
        QAccessibleEvent gone(made, QAccessible::ObjectDestroyed);
        QAccessible::updateAccessibility(&gone);
    }
    QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(made));
    if (QAccessible::isActive()) {
        QAccessibleEvent come(box, QAccessible::ObjectCreated);
        QAccessible::updateAccessibility(&come);
    }
}

} // namespace InertBoxAccessible
