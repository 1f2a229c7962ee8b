#pragma once

#include "stateprimitives.h"

#include <QDeadlineTimer>
#include <QThread>

// The engine's one policy for a call that another program holds back for a moment: it is made
// again, a millisecond apart, while it answers Busy, for at most a minute; after that its last
// answer counts as a failure.
namespace StateRetry {

inline constexpr int LongestWaitMs = 60000;

template <typename Call> Fault whileBusy(Call call)
{
    const QDeadlineTimer deadline(LongestWaitMs);
    for (;;) {
        Fault fault = call();
        if (fault.fact != Fault::Fact::Busy)
            return fault;
        if (deadline.hasExpired())
            return Fault::failed(fault.problem, fault.reason);
        QThread::msleep(1);
    }
}

} // namespace StateRetry
