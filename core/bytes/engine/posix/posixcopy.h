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
// takes the state's name leaves nothing behind; elsewhere one under the first of the state's
// hidden names (leftovercopies.h) that is free. EEXIST where none is.
PosixCalls::Fd openTemporary(int folder, const QByteArray &stateName, QByteArray *name,
                             bool *isNamed, int *error);
// Gives an unnamed temporary file the first free hidden name of the state. 0 or errno,
// EEXIST where none is free.
int linkTemporary(int fd, int folder, const QByteArray &stateName, QByteArray *name);

} // namespace PosixCopy
