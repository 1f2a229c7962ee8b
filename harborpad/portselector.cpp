#include "portselector.h"

#include "announcement.h"
#include "portselectoraccessible.h"

#include <QAccessible>
#include <QKeyEvent>

PortSelector::PortSelector(QWidget *parent) : QScrollBar(Qt::Horizontal, parent)
{
    static const bool accessible =
        (QAccessible::installFactory(PortSelectorAccessible::factory), true);
    Q_UNUSED(accessible);
    connect(this, &QScrollBar::valueChanged, this, [this] {
        retell();
        // Readers speak a scroll bar's new value as a bare number, and a port chosen from the
        // position box or by a shortcut leaves the focus elsewhere: the name comes only so.
        if (QAccessible::isActive())
            Announcement::tell(this, m_told);
    });
}

void PortSelector::setNameOf(std::function<QString(int)> nameOf)
{
    m_nameOf = std::move(nameOf);
    m_told.clear();
    retell();
}

QString PortSelector::spokenValue() const
{
    const QString name = m_nameOf ? m_nameOf(value()).trimmed() : QString();
    return name.isEmpty() ? QString::number(value()) : tr("%1, %2").arg(value()).arg(name);
}

void PortSelector::retell()
{
    // The text is built only for a tool that listens; one that comes later asks for it anew.
    if (!QAccessible::isActive()) {
        m_told.clear();
        return;
    }
    const QString now = spokenValue();
    if (now == m_told)
        return;
    const QString before = std::exchange(m_told, now);
    QAccessibleTextUpdateEvent changed(this, 0, before, now);
    QAccessible::updateAccessibility(&changed);
}

// QScrollBar inverts its controls, so that Down, PageDown and the wheel move a bar towards its
// maximum as on a vertical bar; but Qt 6 turns Left and Right by the same inversion, which
// on a horizontal bar runs them against their arrows. Here they move the thumb the way the
// arrow points, and every other key keeps its meaning.
void PortSelector::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (orientation() != Qt::Horizontal || (key != Qt::Key_Left && key != Qt::Key_Right)) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    const bool towardsMaximum = (key == Qt::Key_Right) != isRightToLeft();
    triggerAction(towardsMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
    event->accept();
}
