#pragma once

#include "fileoutcome.h"
#include "stateprimitives.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <span>

// A run of bytes at a byte offset (from 0) of a save-state file.
struct FileSpan
{
    qint64 offset = 0;
    qint64 length = 0;
};

struct FilePatch
{
    qint64 offset = 0;
    QByteArray bytes;
};

// Byte-level access to a save-state file by path. The file is open only inside one call. The
// decisions of every load and save are made once (stateengine.h), over the calls of the system
// that CMake chose: posix/ on Linux, windows/ on Windows, qt/ elsewhere and in the build that
// sets CORVANTA_QT_FILE_ACCESS.
//
// Each function takes the path as the exact bytes by which the system names the file
// (`nativePath`, see statepath.h), so that a name that is not valid in the locale's encoding
// still reaches its file.
namespace StateFile {

// The first bytes of every state; a load notes a file that does not begin with them.
inline constexpr QByteArrayView Signature = "ZSNES Save State File";

// Called by a save, with the save's lock held, with the file's bytes as they are now at each
// patch's span (zero past the end), in the patches' order. Returns the patches to write, at the
// same spans: the save's own where the file still shows what the load showed, or ones that
// keep beside this program's changes what another program changed meanwhile. std::nullopt
// stops the save before it writes anything (ChangedOnDisk). It is called again each time the
// save starts over on contents that another program wrote.
using Reconcile = std::function<std::optional<QList<FilePatch>>(const QList<QByteArray> &now)>;

// A load of the state, or the read-back of a save, which needs no notes: it reads what the
// save has just written.
enum class Reading { Load, AfterSave };

// Reads the spans, those that lie near each other in one read. Bytes beyond the end of the
// file read as zero. Never creates a file, and refuses what is not a regular file, without
// blocking on a FIFO. The file is opened for reading alone, so that whoever watches it sees no
// write; where the system would refuse to write it, the outcome carries the writeProtected()
// note. An outcome of a file that does not begin with Signature carries the notAState() note.
// A successful outcome carries the file's length.
FileOutcome readSpans(const QByteArray &nativePath, const QList<FileSpan> &spans,
                      QList<QByteArray> *out, Reading reading = Reading::Load);
// The same for one span of into.size() bytes, read straight into the caller's memory, which
// holds nothing to rely on where the read fails.
FileOutcome readSpan(const QByteArray &nativePath, qint64 offset, std::span<char> into,
                     Reading reading = Reading::Load);

// Writes the patches over the file's current bytes, a later patch over an earlier one where
// they overlap, extending it with zeros where a patch lies beyond its end; every other byte, the
// length, the holes of a sparse file and, on Linux, the owner, mode bits, extended attributes and
// ACLs stay. A file that opening for reading and writing refuses is not written (WriteProtected);
// one that is no longer there is reported, never created again. Bytes that another program wrote
// meanwhile stay: saves of this layer wait for one another, and a save starts over on contents that
// changed under it. Where the file must keep its identity (other hard links, an owner or group the
// saver cannot give a new file, a mount of its own) or its folder takes no new file, only the
// patches' bytes are written in place. `reconcile`, where given, is asked before anything is
// written, and what it returns is written. The save reaches the file through `system`: this
// build's own, or a test's (statesave.cpp makes the save's every decision).
FileOutcome writePatches(const QByteArray &nativePath, const QList<FilePatch> &patches,
                         const Reconcile &reconcile = {},
                         StatePrimitives &system = StateSystem::native());

// The furthest patch end, or 0.
qint64 endOf(const QList<FilePatch> &patches);

// Puts the patches' bytes into a block that stands at `blockOffset` of the file.
void applyPatches(QByteArray &block, qint64 blockOffset, const QList<FilePatch> &patches);

} // namespace StateFile
