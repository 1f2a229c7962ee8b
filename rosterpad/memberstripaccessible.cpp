/*
 * Presents a strip that paints its own tabs to accessibility tools as a page tab list with one
 * child object per tab. The factory gives the widget a StripAccessible, which builds a
 * TabAccessible when a tab is first asked for and registers it with QAccessible, keeping only the
 * id. The tab objects copy no captions or states but read the strip at each call. Tabs count from
 * 1 in the strip and children from 0 here, so the two classes convert between them.
 */
#include "memberstripaccessible.h"

#include "memberstrip.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QHash>
#include <QPointer>

namespace {

// One tab, as accessibility tools see it: a page tab named by its caption that can be
// selected, like a tab of QTabBar.
class TabAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    TabAccessible(MemberStrip *strip, int tab) : m_strip(strip), m_tab(tab) {}

    // The QPointer turns null once the strip is destroyed, while a tool may still hold this
    // interface, so the methods that read the strip check this first.
    bool isValid() const override { return m_strip && m_tab <= m_strip->count(); }
    QObject *object() const override { return nullptr; }
    QAccessibleInterface *parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_strip.data());
    }
    QAccessibleInterface *child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface *) const override { return -1; }
    QAccessibleInterface *childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return {};
        switch (t) {
        case QAccessible::Name:
            return m_strip->caption(m_tab);
        case QAccessible::Description:
            return m_strip->description(m_tab);
        default:
            return {};
        }
    }
    void setText(QAccessible::Text, const QString &) override {}
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect local = m_strip->tabRect(m_tab);
        // The strip lays its tabs out in its own coordinates, but tools expect screen coordinates.
        return QRect(m_strip->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override { return QAccessible::PageTab; }
    QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid())
            return state;
        state.selectable = true;
        state.selected = m_strip->current() == m_tab;
        state.focused = state.selected && m_strip->hasFocus();
        state.disabled = !m_strip->isEnabled();
        state.invisible = !m_strip->isVisible();
        return state;
    }
    void *interface_cast(QAccessible::InterfaceType type) override
    {
        // With two base classes, the cast must come before the conversion to void *, as it moves
        // the pointer to the action part of the object.
        return type == QAccessible::ActionInterface
                   ? static_cast<QAccessibleActionInterface *>(this)
                   : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString &action) override
    {
        // A press takes the same path as a mouse click, so currentChanged is emitted and the
        // window follows.
        if (action == pressAction() && isValid())
            m_strip->setCurrent(m_tab);
    }
    QStringList keyBindingsForAction(const QString &) const override { return {}; }

private:
    QPointer<MemberStrip> m_strip;
    int m_tab;
};

// The strip as a list of page tabs, each made when a tool first asks for it.
class StripAccessible : public QAccessibleWidget
{
public:
    explicit StripAccessible(MemberStrip *strip)
        : QAccessibleWidget(strip, QAccessible::PageTabList)
    {
    }
    ~StripAccessible() override
    {
        // The hash holds ids only, so its own destruction would leave the registered tab objects
        // alive.
        for (QAccessible::Id id : std::as_const(m_tabs))
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return strip()->count(); }
    // The selected tab holds the focus while the strip has it; the strip itself does not.
    QAccessibleInterface *focusChild() const override
    {
        return strip()->hasFocus() ? child(strip()->current() - 1) : nullptr;
    }
    QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        // The base class reports the widget's own focus; cleared here, so that the strip and its
        // selected tab do not both claim it.
        state.focused = false;
        return state;
    }
    QAccessibleInterface *child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        // A tab already made is handed out again, so that a tool meets one object per tab and
        // indexOfChild() can compare pointers.
        if (const auto found = m_tabs.constFind(index); found != m_tabs.constEnd())
            return QAccessible::accessibleInterface(*found);
        auto *tab = new TabAccessible(strip(), index + 1);
        m_tabs.insert(index, QAccessible::registerAccessibleInterface(tab));
        return tab;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        // Only tabs that child() has made are in the hash, so any other interface gives -1.
        for (auto at = m_tabs.constBegin(); at != m_tabs.constEnd(); ++at) {
            if (QAccessible::accessibleInterface(at.value()) == child)
                return at.key();
        }
        return -1;
    }
    QAccessibleInterface *childAt(int x, int y) const override
    {
        const QPoint local = strip()->mapFromGlobal(QPoint(x, y));
        for (int tab = 1; tab <= strip()->count(); ++tab) {
            if (strip()->tabRect(tab).contains(local))
                return child(tab - 1);
        }
        return nullptr;
    }

private:
    MemberStrip *strip() const { return static_cast<MemberStrip *>(widget()); }
    mutable QHash<int, QAccessible::Id> m_tabs;
};

} // namespace

namespace MemberStripAccessible {

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Null for any other class lets Qt go on to its other factories.
    if (className == QLatin1String("MemberStrip") && object && object->isWidgetType())
        return new StripAccessible(static_cast<MemberStrip *>(object));
    return nullptr;
}

} // namespace MemberStripAccessible
