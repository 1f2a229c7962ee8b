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
        m_order.clear();
    }
    int calls() const { return m_calls; }
    // The name of each call since failAt(), in order.
    const QList<QByteArray> &order() const { return m_order; }
    // At call `call` (counting as failAt() does), another program that opened `path` before the
    // save writes `bytes` at `offset` into the file it opened, whatever name that file has by then.
    void anotherWriterAt(int call, const QByteArray &path, qint64 offset, const QByteArray &bytes)
    {
        m_writerAt = call;
        m_writerFile = m_files.value(path);
        m_writerOffset = offset;
        m_writerBytes = bytes;
    }
    // A folder that takes no new file: the engine writes in place.
    void refuseCopies(bool refuse) { m_refuseCopies = refuse; }
    // The next `times` calls named `call` (an open of a state by default) answer `fact`: that
    // another program holds the file back for a moment. A negative `times` holds it for good.
    void holdBack(int times, Fault::Fact fact = Fault::Fact::Busy,
                  const char *call = "openForWriting")
    {
        m_heldBack = times;
        m_heldFact = fact;
        m_heldCall = call;
    }

    Fault readState(const QByteArray &path, StateReader &reader, QString *writeRefusal) override;
    Fault openForWriting(const QByteArray &path, std::unique_ptr<OpenedState> *file) override;
    Fault lookAtName(const QByteArray &path, FileLook *look) override;
    QByteArray virtualStoreCopy(const QByteArray &) override { return {}; }
    // A new copy beside the state `path`, as a state's createCopy() makes it.
    Fault copyBeside(const QByteArray &path, std::unique_ptr<HiddenCopy> *copy);

    // Counts a call; the fault where it is the one to fail.
    Fault call(const char *name);
    FileLook lookOf(const Node &node) const;
    QHash<QByteArray, std::shared_ptr<Node>> &files() { return m_files; }
    std::shared_ptr<Node> newNode(const QByteArray &bytes);

private:
    QHash<QByteArray, std::shared_ptr<Node>> m_files;
    qint64 m_nextIdentity = 1;
    int m_calls = 0;
    int m_failAt = 0;
    QList<QByteArray> m_order;
    int m_writerAt = 0;
    std::shared_ptr<Node> m_writerFile;
    qint64 m_writerOffset = 0;
    QByteArray m_writerBytes;
    FileOutcome::Problem m_problem = FileOutcome::Problem::NoRoom;
    bool m_refuseCopies = false;
    int m_heldBack = 0;
    Fault::Fact m_heldFact = Fault::Fact::Busy;
    QByteArray m_heldCall;
};
