#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>

// An emulator of our own that keeps the state open and writes through its descriptor (the
// holder program beside these tests), driven line by line.
class HolderProcess
{
public:
    HolderProcess() = default;
    ~HolderProcess();

    // Starts it on `state` without waiting for its open, which may wait on the system; on
    // Windows it shares deleting too where `shareDelete` says so.
    void start(const QString &state, bool shareDelete = false);
    // Whether it has said that it holds the state open, waiting up to `ms` for it.
    bool waitUntilOpen(int ms = 30000);
    // Writes `text` at `offset` through the held descriptor; false where that failed.
    bool write(qint64 offset, const QByteArray &text);
    // Closes the state and ends; false where it did not end well.
    bool finish();

private:
    bool waitFor(const QByteArray &word, int ms);

    QProcess m_process;
};
