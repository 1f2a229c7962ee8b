#pragma once

#include <QtGlobal>

// Shows the application-wide wait cursor for its lifetime, so that every way out of a
// routine, a failure included, restores the normal cursor.
class WaitCursor
{
public:
    WaitCursor();
    ~WaitCursor();

    // Has the window system load the wait cursor's picture, once in the process. Its theme
    // is megabytes read from disk, which would otherwise hold up the first load.
    static void prepare();

private:
    Q_DISABLE_COPY_MOVE(WaitCursor)
    bool m_shown = false;
};
