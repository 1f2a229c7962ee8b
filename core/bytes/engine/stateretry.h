#pragma once

#include "stateprimitives.h"

#include <QElapsedTimer>
#include <QThread>

#include <algorithm>
#include <initializer_list>

// The engine's one policy for a call that another program holds back for a moment: it is made
// again while it answers one of the facts that say so, for as long as that fact's wait, timed
// from its first such answer, so that a call that waited on a lock of ours first still gets
// its whole wait; after that its last answer stands, and the engine decides what it means.
namespace StateRetry {

struct Wait
{
    // How long the call is made again, in milliseconds, and how long it rests between two.
    int longestMs = 0;
    int pauseMs = 0;
};

// A lease holder gives its lease up at once when it is one of our saves, and other holders
// when the system's break time runs out, which is most of a minute. A scanner, an indexer or
// a sync client lets go within a second, and another save's two renames take less: a holder
// that keeps the file past that is told to the player.
inline constexpr Wait waitFor(Fault::Fact fact)
{
    switch (fact) {
    case Fault::Fact::Busy:
        return {60000, 1};
    case Fault::Fact::Held:
    case Fault::Fact::NameVacant:
        return {1000, 50};
    default:
        return {};
    }
}

// Makes `call` again while it answers one of `facts`, each for its wait.
template <typename Call>
Fault whileHeldBack(Call call, std::initializer_list<Fault::Fact> facts = {
                                   Fault::Fact::Busy, Fault::Fact::Held, Fault::Fact::NameVacant})
{
    QElapsedTimer heldBack;
    for (;;) {
        Fault fault = call();
        if (std::find(facts.begin(), facts.end(), fault.fact) == facts.end())
            return fault;
        if (!heldBack.isValid())
            heldBack.start();
        const Wait wait = waitFor(fault.fact);
        if (heldBack.hasExpired(wait.longestMs))
            return fault;
        QThread::msleep(wait.pauseMs);
    }
}

} // namespace StateRetry
