#pragma once

#include "posixcalls.h"

// The calls that make the copy which replaces a state: its owner, mode and attributes, and the
// hidden file that holds it until it takes the state's name.
namespace PosixCopy {

// Gives the copy the source's owner and group, before anything is written to it, so that a
// refusal is known before the copy takes any room. 0 or errno.
int giveOwner(const struct stat &st, int target);
// Gives the written copy the source's mode bits, extended attributes and ACLs. 0 or errno.
int keepModeAndAttributes(int source, const struct stat &st, int target);

// An unnamed file in the folder where the file system has them, so that a crash before it
// takes the state's name leaves nothing behind; a hidden named one elsewhere.
PosixCalls::Fd openTemporary(int folder, const QByteArray &stateName, QByteArray *name,
                             bool *isNamed, int *error);
// Gives an unnamed temporary file a hidden name in the folder. 0 or errno.
int linkTemporary(int fd, int folder, const QByteArray &stateName, QByteArray *name);

} // namespace PosixCopy
