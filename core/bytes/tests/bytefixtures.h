#pragma once

#include "statefile.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <initializer_list>

// Byte fixtures and a forked child, shared by the tests of every layer.
namespace TestSupport {

// Bytes that repeat for the same seed, with every byte value likely to occur.
QByteArray randomBytes(qsizetype size, quint32 seed);

void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Offsets at which two buffers differ, the shorter one read as padded with -1.
QList<qsizetype> differingOffsets(const QByteArray &a, const QByteArray &b);

// One entry of an access ACL: its tag (user's own 0x01, a named user 0x02, the group's own
// 0x04, the mask 0x10, others 0x20), its permission bits, and a named user's id.
struct AclEntry
{
    quint16 tag;
    quint16 perm;
    quint32 id = 0xFFFFFFFF;
};

// The entries as the kernel keeps them in the system.posix_acl_access attribute.
QByteArray posixAclBytes(std::initializer_list<AclEntry> entries);

// The reconcile of a save that writes `patches` as they are where `stillAsLoaded(now)` holds,
// and nothing where it does not.
inline StateFile::Reconcile
unlessChanged(const QList<FilePatch> &patches,
              std::function<bool(const QList<QByteArray> &now)> stillAsLoaded)
{
    return [patches, stillAsLoaded = std::move(stillAsLoaded)](
               const QList<QByteArray> &now) -> std::optional<QList<FilePatch>> {
        if (!stillAsLoaded(now))
            return std::nullopt;
        return patches;
    };
}

#ifndef _WIN32
// Runs `work` in a forked child and returns its exit code, or -1 where it did not exit.
int exitCodeInChild(const std::function<int()> &work);
#endif

} // namespace TestSupport
