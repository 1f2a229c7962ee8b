#pragma once

#include "statefile.h"

// The state file's access through the system's own calls, on Linux: each result is checked,
// every reason is given in the system's words, and a save keeps the file's owner, mode bits,
// extended attributes and ACLs. StateFile uses it there; elsewhere it falls back to Qt's files.
//
// Every load and save opens the state for reading and writing, so that a save refuses exactly
// what such an open refuses (mode bits, an ACL, a read-only mount, an immutable file), also
// for root; a load then reads it read-only and notes it. A save holds an open-file-description
// lock over the whole file from its first read to its last write, so that two saves of this
// layer, in any of the programs, wait for one another and each writes over the other's
// result.
//
// The routes of a save, and what each promises when the program is killed:
// - Replaced by a copy (the usual route): the patched copy is synced, owner, mode and
//   attributes with it, before it takes the state's name in one exchange. A kill at any
//   moment leaves the old file or the new one, whole, under the state's name; a kill between
//   the copy's link and the exchange, or between the exchange and the removal of the old
//   contents, leaves a whole hidden file beside it. Success is reported once the folder is
//   synced too; where only that last sync fails, the outcome is SavedUnconfirmed.
// - Written in place (a file with other hard links, a folder that takes no new file or cannot
//   be opened, an owner or attributes the saver cannot give a new file, a file mounted on its
//   own): only the patches' bytes are written, one write each. A failure that is reported puts
//   the old bytes back, but a kill part-way can leave some patches old and others new: this
//   route cannot promise a whole file against a kill (see posixinplace.h).
//
// Another program that writes without the lock is found by the file's look (size, change
// times, identity) before the copy takes the name and right after the exchange; the save then
// starts over on the newer contents, a few times at most. Where the file system cannot
// exchange two names, the look is checked just before a plain rename.
namespace PosixFileAccess {

FileOutcome readSpans(const QByteArray &path, const QList<FileSpan> &spans, QList<QByteArray> *out);
FileOutcome readSpan(const QByteArray &path, qint64 offset, std::span<char> into);
FileOutcome writePatches(const QByteArray &path, const QList<FilePatch> &patches,
                         const StateFile::Reconcile &reconcile);

} // namespace PosixFileAccess
