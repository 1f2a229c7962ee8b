#pragma once

#include <QtGlobal>

// Shows the application-wide wait cursor for its lifetime where `shown` is true, so that
// every way out of a routine, a failure included, restores the normal cursor.
class WaitCursor
{
public:
    explicit WaitCursor(bool shown = true);
    ~WaitCursor();

private:
    Q_DISABLE_COPY_MOVE(WaitCursor)
    bool m_shown = false;
};
