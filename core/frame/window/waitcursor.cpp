#include "waitcursor.h"

#include <QCursor>
#include <QGuiApplication>

namespace {

// Without a GUI application there is no cursor to set.
bool hasCursors()
{
    return qobject_cast<QGuiApplication *>(QCoreApplication::instance()) != nullptr;
}

} // namespace

WaitCursor::WaitCursor()
{
    if (hasCursors()) {
        QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor));
        m_shown = true;
    }
}

WaitCursor::~WaitCursor()
{
    if (m_shown)
        QGuiApplication::restoreOverrideCursor();
}

void WaitCursor::prepare()
{
    static bool prepared = false;
    if (prepared || !hasCursors())
        return;
    prepared = true;
    // The window system keeps each cursor that it once made; set and taken back in one go,
    // the wait cursor never reaches the screen.
    const WaitCursor once;
}
