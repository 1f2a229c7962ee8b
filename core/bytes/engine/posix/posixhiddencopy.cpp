#include "posixhiddencopy.h"
#include "posixcopy.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

using namespace PosixCalls;

namespace {

// Errors that say that the copy cannot have what the state has: no right to own files here,
// or a file system without owners or attributes.
Fault refusedOrFailed(int error)
{
    const bool refusal =
        error == EACCES || error == EPERM || error == ENOTSUP || error == ENOSYS || error == EINVAL;
    return refusal ? Fault::of(Fault::Fact::NotKept) : faultOf(error);
}

// A rename that cannot replace the state's name: a file mounted on its own, or one whose name
// lies on another file system than its folder says.
Fault renameFault(int error)
{
    return error == EBUSY || error == EXDEV ? Fault::of(Fault::Fact::NotReplaced) : faultOf(error);
}

} // namespace

PosixHiddenCopy::PosixHiddenCopy(PosixFile &state, Fd folder, QByteArray stateName, Fd fd,
                                 QByteArray name, bool named)
    : m_state(state), m_folder(std::move(folder)), m_stateName(std::move(stateName)),
      m_copy(std::move(fd), {}, PosixFile::Sync::WithMetadata), m_name(std::move(name)),
      m_named(named)
{
}

Fault PosixHiddenCopy::takeOwner()
{
    if (const int error = PosixCopy::giveOwner(m_state.opened(), m_copy.fd()))
        return refusedOrFailed(error);
    return {};
}

Fault PosixHiddenCopy::keepMetadata()
{
    if (const int error =
            PosixCopy::keepModeAndAttributes(m_state.fd(), m_state.opened(), m_copy.fd()))
        return refusedOrFailed(error);
    return {};
}

Fault PosixHiddenCopy::name()
{
    if (m_named)
        return {};
    // Every hidden name may be taken, by live saves of files that had the state's name.
    if (const int error =
            PosixCopy::linkTemporary(m_copy.fd(), m_folder.get(), m_stateName, &m_name))
        return error == EEXIST ? Fault::of(Fault::Fact::NoNewFile) : faultOf(error);
    m_named = true;
    return {};
}

Fault PosixHiddenCopy::takePlace(bool *exchanged)
{
    *exchanged = ::renameat2(m_folder.get(), m_name.constData(), m_folder.get(),
                             m_stateName.constData(), RENAME_EXCHANGE) == 0;
    if (*exchanged)
        return {};
    // Many network and FUSE file systems cannot exchange.
    if (const int error = errno; error != EINVAL && error != ENOSYS && error != EOPNOTSUPP)
        return renameFault(error);
    if (::renameat(m_folder.get(), m_name.constData(), m_folder.get(), m_stateName.constData()) !=
        0)
        return renameFault(errno);
    m_named = false;
    return {};
}

Fault PosixHiddenCopy::lookAtOld(FileLook *look)
{
    struct stat st = {};
    if (::fstatat(m_folder.get(), m_name.constData(), &st, AT_SYMLINK_NOFOLLOW) != 0)
        return faultOf(errno);
    *look = lookOf(st);
    return {};
}

Fault PosixHiddenCopy::undoExchange()
{
    if (::renameat2(m_folder.get(), m_name.constData(), m_folder.get(), m_stateName.constData(),
                    RENAME_EXCHANGE) == 0)
        return {};
    m_named = false;
    return faultOf(errno);
}

Fault PosixHiddenCopy::removeOld()
{
    // Once the state closed, the old file is a leftover that another save may remove first.
    if (m_named && ::unlinkat(m_folder.get(), m_name.constData(), 0) != 0 && errno != ENOENT)
        return faultOf(errno);
    m_named = false;
    return {};
}

Fault PosixHiddenCopy::syncFolder()
{
    return faultOf(syncFile(m_folder.get()));
}

void PosixHiddenCopy::discard()
{
    if (m_named)
        ::unlinkat(m_folder.get(), m_name.constData(), 0);
    m_named = false;
}
