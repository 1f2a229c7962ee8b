#pragma once

#include <QString>

// What became of one load or save. Routines never stop the program for a failure; they hand
// back the reason so that the window can tell the player which file failed and why.
class FileOutcome
{
public:
    // SavedNotReread: the file holds the new contents, but reading them back failed.
    enum class Status { Done, Skipped, Failed, SavedNotReread };

    static FileOutcome done() { return FileOutcome(Status::Done, {}); }
    static FileOutcome skipped() { return FileOutcome(Status::Skipped, {}); }
    static FileOutcome failed(const QString &reason) { return FileOutcome(Status::Failed, reason); }
    // The outcome of a save whose read-back gave `reread`.
    static FileOutcome savedThenReread(const FileOutcome &reread)
    {
        return reread.isFailed() ? FileOutcome(Status::SavedNotReread, reread.reason()) : reread;
    }

    Status status() const { return m_status; }
    bool isDone() const { return m_status == Status::Done; }
    bool isFailed() const { return m_status == Status::Failed; }
    QString reason() const { return m_reason; }

private:
    FileOutcome(Status status, const QString &reason) : m_status(status), m_reason(reason) {}

    Status m_status;
    QString m_reason;
};
