#include "posixreplace.h"

#ifdef CORVANTA_POSIX_FILE_ACCESS

#include "posixcopy.h"
#include "posixleftovers.h"

#include <cerrno>
#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <unistd.h>

namespace PosixReplace {
namespace {

using namespace PosixCalls;
using Next = Replacement::Next;

// Errors that mean "not possible for this copy", where writing in place may still work: no
// right to create or own files here, or a file system without owners or attributes.
bool isRefusal(int error)
{
    return error == EACCES || error == EPERM || error == ENOTSUP || error == ENOSYS ||
           error == EINVAL;
}

// A rename that cannot replace the state's name: a file mounted on its own, or one whose
// name lies on another file system than its folder says.
bool cannotRename(int error)
{
    return error == EBUSY || error == EXDEV;
}

Replacement finished(const FileOutcome &outcome)
{
    return {Next::Finished, outcome};
}

// The state unchanged since the copy was made from it?
bool sourceUnchanged(int source, const struct stat &st, bool renamedSince = false)
{
    struct stat now = {};
    return ::fstat(source, &now) == 0 && unchanged(st, now, renamedSince);
}

} // namespace

Replacement replaceByCopy(int source, const struct stat &st, int folder,
                          const QByteArray &stateName, const QList<FilePatch> &patches,
                          PosixLease::WriteLease &lease)
{
    QByteArray tempName;
    bool isNamed = false;
    int error = 0;
    Fd temp = PosixCopy::openTemporary(folder, stateName, &tempName, &isNamed, &error);
    if (!temp.isOpen())
        return error == EACCES || error == EPERM || error == EROFS
                   ? Replacement{Next::InPlace, FileOutcome::done()}
                   : finished(failedWith(error));
    bool linked = isNamed;
    const auto abandon = [&](Next next, const FileOutcome &outcome = FileOutcome::done()) {
        if (linked)
            ::unlinkat(folder, tempName.constData(), 0);
        return Replacement{next, outcome};
    };
    // Held until the save ends, so that another save's removal of leftovers keeps it.
    if (!PosixLeftovers::holdCopy(temp.get(), isNamed)) {
        linked = false;
        return abandon(Next::Again);
    }

    if ((error = PosixCopy::giveOwner(st, temp.get())))
        return isRefusal(error) ? abandon(Next::InPlace)
                                : abandon(Next::Finished, failedWith(error));
    if ((error = PosixCopy::copyWithPatches(source, st, temp.get(), patches)))
        return abandon(Next::Finished, failedWith(error));
    if ((error = PosixCopy::keepModeAndAttributes(source, st, temp.get())))
        return isRefusal(error) ? abandon(Next::InPlace)
                                : abandon(Next::Finished, failedWith(error));
    // fsync, not fdatasync: the owner, mode and attributes must reach the disk with the bytes.
    if ((error = syncFile(temp.get())))
        return abandon(Next::Finished, failedWith(error));
    if (!isNamed) {
        if ((error = PosixCopy::linkTemporary(temp.get(), folder, stateName, &tempName)))
            return abandon(Next::Finished, failedWith(error));
        linked = true;
    }
    if (!sourceUnchanged(source, st))
        return abandon(Next::Again);
    if (!lease.stillAlone())
        return abandon(Next::InPlace);

    // Exchanged rather than renamed over, so that the name is known to have held the copied
    // file when the copy took it; if not, the exchange is undone.
    if (::renameat2(folder, tempName.constData(), folder, stateName.constData(), RENAME_EXCHANGE) ==
        0) {
        struct stat swapped = {};
        // An opener that found the name before the exchange holds the old file: it gets its
        // name back, and the patches go in place.
        const bool opened = !lease.stillAlone();
        if (::fstatat(folder, tempName.constData(), &swapped, AT_SYMLINK_NOFOLLOW) != 0 ||
            !sameFile(swapped, st) || !sourceUnchanged(source, st, true) || opened) {
            if (::renameat2(folder, tempName.constData(), folder, stateName.constData(),
                            RENAME_EXCHANGE) != 0) {
                // The name holds the new contents, and the file that came in meanwhile keeps
                // the hidden name: nothing is lost, but the other program's file is not where
                // it put it.
                error = errno;
                linked = false;
                return finished(
                    FileOutcome::failed(FileOutcome::Problem::Changed, qt_error_string(error)));
            }
            return abandon(opened ? Next::InPlace : Next::Again);
        }
        // The old contents now hold the hidden name; whoever opens them from here on is a
        // removal of leftovers, which must not wait for us.
        lease.release();
    } else if (error = errno; error == EINVAL || error == ENOSYS || error == EOPNOTSUPP) {
        // Many network and FUSE file systems cannot exchange: the check comes just before a
        // plain rename, which leaves a moment in which another program's new file is lost.
        struct stat named = {};
        if (::fstatat(folder, stateName.constData(), &named, AT_SYMLINK_NOFOLLOW) != 0) {
            error = errno;
            return abandon(Next::Finished, failedWith(error));
        }
        if (!sameFile(named, st) || !sourceUnchanged(source, st))
            return abandon(Next::Again);
        if (::renameat(folder, tempName.constData(), folder, stateName.constData()) != 0) {
            error = errno;
            return cannotRename(error) ? abandon(Next::InPlace)
                                       : abandon(Next::Finished, failedWith(error));
        }
        linked = false;
    } else {
        return cannotRename(error) ? abandon(Next::InPlace)
                                   : abandon(Next::Finished, failedWith(error));
    }

    // From here on the state's name holds the new contents: a failure leaves them unconfirmed.
    FileOutcome outcome = FileOutcome::done();
    if ((error = temp.close()))
        outcome = FileOutcome::savedUnconfirmed(qt_error_string(error));
    if (linked && ::unlinkat(folder, tempName.constData(), 0) != 0 && outcome.isDone())
        outcome = FileOutcome::savedUnconfirmed(qt_error_string(errno));
    if ((error = syncFile(folder)) && outcome.isDone())
        outcome = FileOutcome::savedUnconfirmed(qt_error_string(error));
    return finished(outcome);
}

} // namespace PosixReplace

#endif
