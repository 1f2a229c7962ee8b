#include "portselector.h"

#include "announcement.h"
#include "focusmark.h"
#include "portselectoraccessible.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QPainter>
#include <QStyleOptionSlider>

namespace {

// The track's own fill, 12:1 against the black window and far from any style's thumb.
const QColor TrackColour(0xC8, 0xC8, 0xC8);

} // namespace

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

// Some styles draw a thin grey thumb on no visible track, which on the window's black reads as
// nothing. The track here is a fill of its own, light on the dark window, with the style's
// thumb and arrows on it and a frame around the thumb in black or white, whichever stands
// out more from the track.
void PortSelector::paintEvent(QPaintEvent *)
{
    QStyleOptionSlider option;
    initStyleOption(&option);
    QPainter painter(this);
    painter.fillRect(rect(), TrackColour);
    option.subControls =
        QStyle::SC_ScrollBarSlider | QStyle::SC_ScrollBarAddLine | QStyle::SC_ScrollBarSubLine;
    style()->drawComplexControl(QStyle::CC_ScrollBar, &option, &painter, this);
    const QRect thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    FocusMark::drawContrasting(painter, thumb, TrackColour);
}
