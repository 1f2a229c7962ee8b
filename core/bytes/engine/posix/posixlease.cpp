#include "posixlease.h"

#include <cerrno>
#include <csignal>
#include <fcntl.h>

namespace PosixLease {
namespace {

// A real-time signal of our own rather than the default SIGIO, whose default action ends the
// program and which other code may use for its own descriptors; with F_SETSIG the handler
// learns which descriptor's lease is breaking.
int breakSignal()
{
    return SIGRTMIN + 2;
}

// Only async-signal-safe calls: giving the lease up lets the opener's open return at once.
void onBreak(int, siginfo_t *info, void *)
{
    const int saved = errno;
    ::fcntl(info->si_fd, F_SETLEASE, F_UNLCK);
    errno = saved;
}

bool handlerIsSet()
{
    static const bool set = [] {
        struct sigaction action = {};
        action.sa_sigaction = onBreak;
        action.sa_flags = SA_SIGINFO | SA_RESTART;
        sigemptyset(&action.sa_mask);
        return ::sigaction(breakSignal(), &action, nullptr) == 0;
    }();
    return set;
}

} // namespace

WriteLease::WriteLease(int fd) : m_fd(fd)
{
    // The handler and the signal come first: a break may arrive the moment the lease is held.
    if (!handlerIsSet() || ::fcntl(fd, F_SETSIG, breakSignal()) != 0)
        return;
    m_granted = ::fcntl(fd, F_SETLEASE, F_WRLCK) == 0;
}

WriteLease::~WriteLease()
{
    release();
}

bool WriteLease::stillAlone() const
{
    // While a break is pending this answers the type the lease falls to, and F_UNLCK once the
    // handler gave it up.
    return m_granted && ::fcntl(m_fd, F_GETLEASE) == F_WRLCK;
}

void WriteLease::release()
{
    if (m_granted)
        ::fcntl(m_fd, F_SETLEASE, F_UNLCK);
    m_granted = false;
}

} // namespace PosixLease
