#pragma once

#include "stateprimitives.h"

#include <QFile>
#include <QSaveFile>

// A state open through Qt's files, unbuffered, so that a write that fails fails at once.
class QtFile : public OpenedFile
{
public:
    explicit QtFile(const QString &path) : m_file(path) {}

    QFile &file() { return m_file; }

    Fault read(qint64 offset, std::span<char> into, qint64 *got) override;
    Fault write(qint64 offset, QByteArrayView bytes) override;
    Fault resize(qint64 length) override;
    Fault reserve(qint64 offset, qint64 length) override;
    Fault sync() override;
    Fault close() override;
    Fault look(FileLook *look) override;
    Fault lock() override { return {}; }

private:
    QFile m_file;
};

// The patched copy, through QSaveFile, whose commit puts it in the state's place; the state is
// closed first, since some systems cannot replace a file that is still open. It keeps the
// permissions but not the owner, the attributes or other hard links.
class QtHiddenCopy : public HiddenCopy
{
public:
    explicit QtHiddenCopy(QtFile &state) : m_state(state), m_copy(state.file().fileName()) {}

    bool open() { return m_copy.open(QIODevice::WriteOnly); }

    Fault read(qint64 offset, std::span<char> into, qint64 *got) override;
    Fault write(qint64 offset, QByteArrayView bytes) override;
    Fault resize(qint64 length) override;
    Fault reserve(qint64 offset, qint64 length) override;
    Fault sync() override;
    Fault close() override { return {}; }
    Fault look(FileLook *look) override;
    Fault lock() override { return {}; }

    Fault takePlace(bool *exchanged) override;
    void discard() override { m_copy.cancelWriting(); }

private:
    QtFile &m_state;
    QSaveFile m_copy;
};

namespace QtFiles {
// The fault of the file's last failed call, in Qt's words.
Fault faultOf(const QFileDevice &file);
} // namespace QtFiles
