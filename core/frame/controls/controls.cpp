#include "controls.h"

#include "entryrules.h"
#include "focusmark.h"
#include "inertboxaccessible.h"
#include "textboxaccessible.h"
#include "textroom.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVariant>

namespace Controls {

namespace {

// The size adjustSize() gives these labels, plain text with no frame, margin, indent or word
// wrap: their text's box, here from one layout of the text rather than the size hint's
// several.
void sizeToText(QLabel *label)
{
    if (label->text().isEmpty()) { // sized as if it held one character
        label->adjustSize();
        return;
    }
    label->ensurePolished();
    label->resize(label->fontMetrics()
                      .boundingRect(QRect(0, 0, 2000, 2000), Qt::AlignLeft, label->text())
                      .size());
}

} // namespace

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QPoint &at)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    result->move(at);
    sizeToText(result);
    return result;
}

QLabel *label(QWidget *parent, const QString &name, const QString &text, const QPoint &at,
              const QFont &font)
{
    auto *result = new QLabel(text, parent);
    result->setObjectName(name);
    result->setFont(font);
    result->move(at);
    sizeToText(result);
    return result;
}

QLineEdit *textBox(QWidget *parent, const QString &name, const QRect &geometry)
{
    TextBoxAccessible::install();
    auto *box = new QLineEdit(parent);
    box->setObjectName(name);
    box->setGeometry(geometry);
    // A dropped file is a state for the window to load, never text for the box.
    box->setAcceptDrops(false);
    FocusMark::attach(box);
    TextRoom::keep(box);
    return box;
}

QLineEdit *nameBox(QWidget *parent, const QString &name, const QRect &geometry, int maxLength)
{
    QLineEdit *box = textBox(parent, name, geometry);
    box->setValidator(new NameValidator(box));
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

namespace {

// Follows the enabled state of the controls it watches, the state inherited from a panel too.
class InertWhileDisabled : public QObject
{
public:
    using QObject::QObject;

    static void apply(QWidget *control)
    {
        const bool enabled = control->isEnabled();
        control->setFocusPolicy(enabled ? control->property(FocusPolicy).value<Qt::FocusPolicy>()
                                        : Qt::NoFocus);
        if (auto *box = qobject_cast<QLineEdit *>(control)) {
            box->setReadOnly(!enabled);
            InertBoxAccessible::follow(box);
        }
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::EnabledChange)
            apply(static_cast<QWidget *>(watched));
        return false;
    }

    static constexpr const char *FocusPolicy = "corvantaFocusPolicy";
};

} // namespace

void keepInertWhileDisabled(QWidget *control)
{
    static InertWhileDisabled watcher;
    control->setProperty(InertWhileDisabled::FocusPolicy,
                         QVariant::fromValue(control->focusPolicy()));
    control->installEventFilter(&watcher);
    InertWhileDisabled::apply(control);
}

namespace {

void paint(QWidget *widget, std::initializer_list<QPalette::ColorRole> backgroundRoles,
           std::initializer_list<QPalette::ColorRole> textRoles, const QColor &background,
           const QColor &text)
{
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : backgroundRoles)
            palette.setColor(group, role, background);
        for (auto role : textRoles)
            palette.setColor(group, role, text);
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(true);
}

} // namespace

void setColours(QWidget *widget, const QColor &background, const QColor &text)
{
    paint(widget, {QPalette::Window, QPalette::Base},
          {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}, background, text);
}

void setWindowColours(QWidget *widget, const QColor &background, const QColor &text)
{
    paint(widget, {QPalette::Window}, {QPalette::WindowText}, background, text);
}

void setSystemColours(QWidget *widget)
{
    // Group by group, so that a disabled control greys as the system's own would.
    const QPalette system = QApplication::palette(widget);
    QPalette palette = widget->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        for (auto role : {QPalette::Window, QPalette::WindowText})
            palette.setColor(group, role, system.color(group, role));
    }
    widget->setPalette(palette);
    widget->setAutoFillBackground(false);
}

} // namespace Controls
