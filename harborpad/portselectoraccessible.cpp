/*
 * Presents a PortSelector to screen readers as a scroll bar whose value they can read and set and
 * whose text is the chosen port's spoken form. factory() wraps the selector, and interface_cast()
 * then hands out the value and text sides of that one object. Value and text are fetched from the
 * selector at each question, so no copy can fall behind the chosen port.
 */
#include "portselectoraccessible.h"

#include "portselector.h"

#include <QAccessibleWidget>

namespace {

// The scroll bar's value as Qt's own interface gives it, and the chosen port as a read-only
// text without a caret, so that a reader can speak its name with its number.
class SelectorAccessible : public QAccessibleWidget,
                           public QAccessibleValueInterface,
                           public QAccessibleTextInterface
{
public:
    explicit SelectorAccessible(PortSelector *selector)
        : QAccessibleWidget(selector, QAccessible::ScrollBar)
    {
    }

    void *interface_cast(QAccessible::InterfaceType type) override
    {
        switch (type) {
        case QAccessible::ValueInterface:
            // The cast must come before the pointer turns into void *: each base lies at its own
            // address within the object, and the caller casts back to exactly this base.
            return static_cast<QAccessibleValueInterface *>(this);
        case QAccessible::TextInterface:
            return static_cast<QAccessibleTextInterface *>(this);
        default:
            return QAccessibleWidget::interface_cast(type);
        }
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return selector()->spokenValue();
        return QAccessibleWidget::text(t);
    }

    QVariant currentValue() const override { return selector()->value(); }
    // Goes through the scroll bar, so its range clamps the value and valueChanged follows as for a
    // drag. A value that is no number converts to 0 and ends at the minimum.
    void setCurrentValue(const QVariant &value) override { selector()->setValue(value.toInt()); }
    QVariant maximumValue() const override { return selector()->maximum(); }
    QVariant minimumValue() const override { return selector()->minimum(); }
    QVariant minimumStepSize() const override { return selector()->singleStep(); }

    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override
    {
        // Offsets are half-open: 3 to 10 of "6, Sevilla" gives mid(3, 7), "Sevilla". With 0 and -1
        // the length is -1, which mid() takes as the whole text.
        return selector()->spokenValue().mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override
    {
        return static_cast<int>(selector()->spokenValue().size());
    }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

private:
    PortSelector *selector() const { return static_cast<PortSelector *>(widget()); }
};

} // namespace

namespace PortSelectorAccessible {

QAccessibleInterface *factory(const QString &className, QObject *object)
{
    // Qt also asks with the names of base classes, so a null answer lets it go on to another
    // factory.
    if (className == QLatin1String("PortSelector") && object && object->isWidgetType())
        return new SelectorAccessible(static_cast<PortSelector *>(object));
    return nullptr;
}

} // namespace PortSelectorAccessible
