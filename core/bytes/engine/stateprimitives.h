#pragma once

#include "fileoutcome.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <memory>
#include <span>

// The few calls that each system gives the save engine (stateengine.h), and nothing more: no
// decision of a load or a save is made below this line. Each system's folder (posix/,
// windows/, qt/) implements them, and CMake builds exactly one of them.

// What one call answered: nothing wrong, a failure in the system's words, or one of the facts
// below that stop a copy but need not stop the save. What a save does next is the engine's
// decision (statesave.cpp), never the system's.
struct Fault
{
    enum class Fact {
        // The call did what it was asked.
        None,
        // It failed: `problem` and `reason` tell how.
        Failed,
        // The folder takes no new file: creating one is refused, there is no room for it, or
        // every hidden name of the state is taken.
        NoNewFile,
        // The copy cannot be given what the state has: its owner, mode or attributes.
        NotKept,
        // The system gives the state's name to no other file: a file mounted on its own, a name
        // on another file system than its folder, a replacement refused.
        NotReplaced,
        // A name no longer holds the file it held: the state's, or the copy's.
        NameLost,
        // Another program holds the file in a way that it gives up soon, and this call asked it
        // to (a lease that the open began to break): the same call may work again later.
        // `problem` and `reason` tell what to report where it never does.
        Busy,
        // Another program holds the file without being asked to give it up, as a scanner, an
        // indexer or a sync client does for a moment; `problem` and `reason` tell what to
        // report where it goes on holding it.
        Held,
        // The name holds no file for now: on a system whose replacement of a file is two
        // renames, another save may be putting its copy there. `problem` and `reason` tell
        // what to report where it stays empty.
        NameVacant,
    };

    Fact fact = Fact::None;
    FileOutcome::Problem problem = FileOutcome::Problem::None;
    QString reason;

    static Fault failed(FileOutcome::Problem problem, const QString &reason)
    {
        return {Fact::Failed, problem, reason};
    }
    static Fault of(Fact fact) { return {fact, FileOutcome::Problem::None, {}}; }

    explicit operator bool() const { return fact != Fact::None; }
    FileOutcome outcome() const { return FileOutcome::failed(problem, reason); }
};

// What tells whether another program changed or replaced a file between two looks at it.
struct FileLook
{
    qint64 size = 0;
    qint64 links = 1;
    // The file itself (device and file number), whatever name it has.
    QByteArray identity;
    // Set anew by every write and truncation.
    QByteArray written;
    // Set anew by those and by a rename, a new link or new attributes too.
    QByteArray changed;
};

class HiddenCopy;

// A file open for reading, or for reading and writing. A system writes each of these.
class OpenedFile
{
public:
    virtual ~OpenedFile() = default;

    // Fills `into` from `offset`, fewer bytes (`*got`) only where the file ends.
    virtual Fault read(qint64 offset, std::span<char> into, qint64 *got) = 0;
    // Writes all bytes at `offset`; past the end the file grows, with zeros between.
    virtual Fault write(qint64 offset, QByteArrayView bytes) = 0;
    // Makes the file `length` bytes long, with zeros where it grows.
    virtual Fault resize(qint64 length) = 0;
    // Takes room for the range without lengthening the file; nothing where the system cannot.
    virtual Fault reserve(qint64 offset, qint64 length) = 0;
    // The data and what describes the file reach the disk.
    virtual Fault sync() = 0;
    // Closes the file; where it carries a save, its failure is a step of the save.
    virtual Fault close() = 0;
    // How the file looks now.
    virtual Fault look(FileLook *look) = 0;
    // Where the file holds data, sorted, so that a copy keeps its holes; [0, size) where the
    // system cannot tell.
    virtual Fault dataRanges(qint64 size, QList<std::pair<qint64, qint64>> *ranges) = 0;
};

// The state, open for reading and writing for a save, and what the save asks of it besides
// its bytes. A system writes each of these.
class OpenedState : public OpenedFile
{
public:
    // Waits until no other save of this layer holds the state; nothing where there is no such
    // lock.
    virtual Fault lock() = 0;
    // Whether another program holds the state open, so that its later writes would go to the
    // old file once a copy took the state's name; true where the system would not answer, and
    // false on one that has no way to ask, where the look at the file still tells a program
    // that wrote. Asked again just before the copy takes the name and right after, it tells of
    // a program that opened the state since it was first asked.
    virtual bool heldElsewhere() = 0;
    // A new hidden copy beside the state; NoNewFile where the folder takes none, NameLost where
    // the state lost its name.
    virtual Fault createCopy(std::unique_ptr<HiddenCopy> *copy) = 0;
    // Removes the hidden copies of the state that killed saves left beside it, and none that a
    // live save holds; whatever cannot be removed stays.
    virtual void removeLeftoverCopies() = 0;
};

// The copy of a state that is written beside it under a hidden name and then takes its place.
// A system writes each of these; a step that the system has no need of does nothing.
class HiddenCopy
{
public:
    virtual ~HiddenCopy() = default;

    // The copy's bytes; its sync brings what describes it to the disk too.
    virtual OpenedFile &file() = 0;
    // Gives the copy the state's owner before a byte is written, so that a refusal is known
    // before the copy takes any room.
    virtual Fault takeOwner() = 0;
    // Gives the written copy the state's mode bits, attributes and ACLs.
    virtual Fault keepMetadata() = 0;
    // Gives an unnamed copy its hidden name, once it is synced.
    virtual Fault name() = 0;
    // Puts the copy in the state's place. `*exchanged` tells that the old file now holds the
    // hidden name, so that the engine can look at it and undo the exchange. Held where another
    // program holds one of the two files for a moment.
    virtual Fault takePlace(bool *exchanged) = 0;
    // How the old file looks under the hidden name after an exchange.
    virtual Fault lookAtOld(FileLook *look) = 0;
    // Gives the state's name back to the old file after an exchange.
    virtual Fault undoExchange() = 0;
    // After the copy took the state's name: the old file goes; Held where another program
    // holds it for a moment.
    virtual Fault removeOld() = 0;
    // After the copy took the state's name: the folder reaches the disk.
    virtual Fault syncFolder() = 0;
    // Removes the copy that never took the state's name, or that the exchange gave back.
    virtual void discard() = 0;
};

// What a load does with the state while the system holds it open for reading.
class StateReader
{
public:
    virtual Fault readFrom(OpenedFile &file, qint64 size) = 0;

protected:
    ~StateReader() = default;
};

// One system's ways to reach a state by the bytes of its path (statepath.h). A system writes
// each of these.
class StatePrimitives
{
public:
    virtual ~StatePrimitives() = default;

    // Opens the state for reading alone, never creating it, without blocking on a FIFO, and
    // refusing what is not a regular file; hands it to `reader` with the file's length when
    // it was opened, then closes it. `*writeRefusal` gets the system's words where it would
    // refuse to write the file, learnt without opening it for writing. The open file lives
    // no longer than the call, so that a load takes no memory for it.
    virtual Fault readState(const QByteArray &path, StateReader &reader, QString *writeRefusal) = 0;
    // Opens the state for reading and writing, with the system's refusals.
    virtual Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedState> *state) = 0;
    // How the file that the name holds now looks.
    virtual Fault lookAtName(const QByteArray &path, FileLook *look) = 0;
    // On Windows, the player's redirected copy of a state under Program Files; elsewhere empty.
    virtual QByteArray virtualStoreCopy(const QByteArray &path) = 0;
};

namespace StateSystem {
// The system that this build reaches states through, chosen in CMake.
StatePrimitives &native();
} // namespace StateSystem
