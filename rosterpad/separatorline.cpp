/*
 * Builds a sunken line as a marked QFrame and installs, once, an accessibility factory that
 * recognises the mark and reports the frame as a separator.
 */
#include "separatorline.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFrame>

namespace {

constexpr const char *SeparatorMark = "corvantaSeparator";

QAccessibleInterface *separatorAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("QFrame") && object && object->property(SeparatorMark).toBool())
        return new QAccessibleWidget(static_cast<QWidget *>(object), QAccessible::Separator);
    return nullptr;
}

} // namespace

QFrame *separatorLine(QWidget *parent, const QString &name, int top, int width)
{
    // A static is initialised once, so later lines don't install the factory again; the comma
    // expression supplies the bool.
    static const bool accessible = (QAccessible::installFactory(separatorAccessible), true);
    Q_UNUSED(accessible);
    auto *line = new QFrame(parent);
    line->setObjectName(name);
    line->setProperty(SeparatorMark, true);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    // With top 100 the line covers rows 99 and 100.
    line->setGeometry(0, top - 1, width, 2);
    return line;
}
