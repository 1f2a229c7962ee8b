#pragma once

#include "stateprimitives.h"

#include <QHash>

#include <memory>

// Primitives that keep every file in memory and can fail at any call, so that the engine's
// every step and every restore is walked without a disk.
class MemoryPrimitives : public StatePrimitives
{
public:
    struct Node
    {
        QByteArray bytes;
        qint64 identity = 0;
        qint64 writes = 0;
    };

    void put(const QByteArray &path, const QByteArray &bytes);
    QByteArray bytesOf(const QByteArray &path) const;
    QList<QByteArray> names() const { return m_files.keys(); }

    // The call, counting from 1, that fails with `problem`; 0 for none. calls() counts them.
    void failAt(int call, FileOutcome::Problem problem = FileOutcome::Problem::NoRoom)
    {
        m_failAt = call;
        m_problem = problem;
        m_calls = 0;
    }
    int calls() const { return m_calls; }
    // A folder that takes no new file: the engine writes in place.
    void refuseCopies(bool refuse) { m_refuseCopies = refuse; }

    Fault readState(const QByteArray &path, StateReader &reader, QString *writeRefusal) override;
    Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedFile> *file) override;
    Fault lookAtName(const QByteArray &path, FileLook *look) override;
    Fault createCopy(OpenedFile &state, const QByteArray &path,
                     std::unique_ptr<HiddenCopy> *copy) override;

    // Counts a call; the fault where it is the one to fail.
    Fault call();
    FileLook lookOf(const Node &node) const;
    QHash<QByteArray, std::shared_ptr<Node>> &files() { return m_files; }
    std::shared_ptr<Node> newNode(const QByteArray &bytes);

private:
    QHash<QByteArray, std::shared_ptr<Node>> m_files;
    qint64 m_nextIdentity = 1;
    int m_calls = 0;
    int m_failAt = 0;
    FileOutcome::Problem m_problem = FileOutcome::Problem::NoRoom;
    bool m_refuseCopies = false;
};
