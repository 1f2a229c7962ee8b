#pragma once

#include <QString>

// What became of one load or save. Routines never stop the program for a failure; they hand
// back what happened and the system's reason, and the window words the player's message.
class FileOutcome
{
public:
    // SavedNotReread: the file holds the new contents, but reading them back failed.
    // SavedUnconfirmed: the new contents hold the state's name, but the system could not
    // confirm that they reached the disk (the folder's sync failed after the rename).
    // ChangedOnDisk: nothing was written, since this program's own values in the file are no
    // longer what the load read.
    enum class Status { Done, Failed, SavedNotReread, SavedUnconfirmed, ChangedOnDisk };

    // Missing: no such file, or it was deleted meanwhile. WriteProtected: opening it for
    // reading and writing is refused (mode bits, ACL, read-only mount, immutable, read-only
    // attribute). InUse: another program holds it. NoRoom: disk full, quota or file too
    // large. Changed: another program kept changing it while saving. Unreadable: an I/O error,
    // or unreadable for another reason, at load.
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

    static FileOutcome done() { return FileOutcome(Status::Done, Problem::None, {}); }
    static FileOutcome failed(Problem problem, const QString &reason)
    {
        return FileOutcome(Status::Failed, problem, reason);
    }
    static FileOutcome failed(const QString &reason) { return failed(Problem::Other, reason); }
    // The in-place write failed and putting the old bytes back failed too.
    static FileOutcome damaged(Problem problem, const QString &reason)
    {
        FileOutcome outcome = failed(problem, reason);
        outcome.m_mayBeDamaged = true;
        return outcome;
    }
    static FileOutcome savedUnconfirmed(const QString &reason)
    {
        return FileOutcome(Status::SavedUnconfirmed, Problem::Other, reason);
    }
    static FileOutcome changedOnDisk()
    {
        return FileOutcome(Status::ChangedOnDisk, Problem::Changed, {});
    }
    // The outcome of a save whose read-back gave `reread`.
    static FileOutcome savedThenReread(const FileOutcome &reread)
    {
        return reread.isFailed()
                   ? FileOutcome(Status::SavedNotReread, reread.problem(), reread.reason())
                   : reread;
    }
    // The same, for any save that left the new contents in the file: a save that could not be
    // confirmed stays so, whatever the read-back gave.
    static FileOutcome savedThenReread(const FileOutcome &saved, const FileOutcome &reread)
    {
        return saved.status() == Status::SavedUnconfirmed ? saved : savedThenReread(reread);
    }

    // A successful load notes that opening the file for writing was refused, with the reason.
    FileOutcome withWriteProtectedNote(const QString &reason) const
    {
        FileOutcome outcome = *this;
        outcome.m_writeProtected = true;
        outcome.m_writeProtectedReason = reason;
        return outcome;
    }
    // A successful load notes that the file does not begin as every state does.
    FileOutcome withNotAStateNote() const
    {
        FileOutcome outcome = *this;
        outcome.m_notAState = true;
        return outcome;
    }

    // A successful load carries the file's length, so that the window can tell a state that
    // ends before the program's fields.
    FileOutcome withLength(qint64 length) const
    {
        FileOutcome outcome = *this;
        outcome.m_length = length;
        return outcome;
    }

    Status status() const { return m_status; }
    Problem problem() const { return m_problem; }
    bool isDone() const { return m_status == Status::Done; }
    bool isFailed() const { return m_status == Status::Failed; }
    // Whether the file holds the new contents: saved, with or without a read-back.
    bool holdsNewContents() const
    {
        return m_status == Status::Done || m_status == Status::SavedNotReread ||
               m_status == Status::SavedUnconfirmed;
    }
    // The system's own words (strerror), never a path nor a sentence of ours.
    QString reason() const { return m_reason; }
    bool mayBeDamaged() const { return m_mayBeDamaged; }
    bool writeProtected() const { return m_writeProtected; }
    QString writeProtectedReason() const { return m_writeProtectedReason; }
    bool notAState() const { return m_notAState; }
    // The file's length at a successful load; -1 where no load read it.
    qint64 length() const { return m_length; }

private:
    FileOutcome(Status status, Problem problem, const QString &reason)
        : m_status(status), m_problem(problem), m_reason(reason)
    {
    }

    Status m_status;
    Problem m_problem;
    QString m_reason;
    QString m_writeProtectedReason;
    qint64 m_length = -1;
    bool m_mayBeDamaged = false;
    bool m_writeProtected = false;
    bool m_notAState = false;
};
