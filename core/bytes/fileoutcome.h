#pragma once

#include <QString>

// What became of one load or save. Routines never stop the program for a failure; they hand
// back what happened and the system's reason, and the window words the player's message.
class FileOutcome
{
public:
    // SavedNotReread: the file holds the new contents, but reading them back failed.
    // SavedUnconfirmed: the new contents hold the state's name, but the system could not
    // confirm that they reached the disk.
    // ChangedOnDisk: nothing was written, since this program's own values in the file differ
    // from what the load read.
    enum class Status { Done, Skipped, Failed, SavedNotReread, SavedUnconfirmed, ChangedOnDisk };
    enum class Problem {
        None,
        Missing,
        Folder,
        NotAFile,
        WriteProtected,
        InUse,
        NoRoom,
        Changed,
        Unreadable,
        Other
    };

    static FileOutcome done() { return FileOutcome(Status::Done, {}); }
    static FileOutcome skipped() { return FileOutcome(Status::Skipped, {}); }
    static FileOutcome failed(const QString &reason) { return failed(Problem::Other, reason); }
    static FileOutcome failed(Problem problem, const QString &reason, bool mayBeDamaged = false)
    {
        FileOutcome outcome(Status::Failed, reason);
        outcome.m_problem = problem;
        outcome.m_mayBeDamaged = mayBeDamaged;
        return outcome;
    }
    static FileOutcome savedUnconfirmed(const QString &reason)
    {
        return FileOutcome(Status::SavedUnconfirmed, reason);
    }
    static FileOutcome changedOnDisk() { return FileOutcome(Status::ChangedOnDisk, {}); }
    // A load that read the file. A non-empty `writeProtectedReason` says that opening it for
    // reading and writing was refused, so it was read read-only.
    static FileOutcome loaded(const QString &writeProtectedReason, bool notAState)
    {
        FileOutcome outcome(Status::Done, writeProtectedReason);
        outcome.m_writeProtected = !writeProtectedReason.isEmpty();
        outcome.m_notAState = notAState;
        return outcome;
    }
    // The outcome of a save whose read-back gave `reread`.
    static FileOutcome savedThenReread(const FileOutcome &reread)
    {
        return reread.isFailed() ? FileOutcome(Status::SavedNotReread, reread.reason()) : reread;
    }

    Status status() const { return m_status; }
    bool isDone() const { return m_status == Status::Done; }
    bool isFailed() const { return m_status == Status::Failed; }
    Problem problem() const { return m_problem; }
    // The system's own words, never a path.
    QString reason() const { return m_reason; }
    // An in-place write failed and putting the old bytes back failed too.
    bool mayBeDamaged() const { return m_mayBeDamaged; }
    bool writeProtected() const { return m_writeProtected; }
    // The file does not begin as every save state does.
    bool notAState() const { return m_notAState; }

private:
    FileOutcome(Status status, const QString &reason) : m_status(status), m_reason(reason) {}

    Status m_status;
    Problem m_problem = Problem::None;
    QString m_reason;
    bool m_mayBeDamaged = false;
    bool m_writeProtected = false;
    bool m_notAState = false;
};
