#pragma once

#include "stateprimitives.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

// A state, or its copy, open through Qt's files. Qt locks nothing and gives no way to reserve
// room or to tell holes, so those stay as the engine's defaults.
class QtFile : public OpenedFile
{
public:
    explicit QtFile(const QString &path) : m_device(std::make_unique<QFile>(path)) {}
    explicit QtFile(std::unique_ptr<QFileDevice> device) : m_device(std::move(device)) {}

    QFileDevice &device() { return *m_device; }

    Fault read(qint64 offset, std::span<char> into, qint64 *got) override;
    // A write past the end fills the gap with zeros.
    Fault write(qint64 offset, QByteArrayView bytes) override;
    Fault resize(qint64 length) override;
    // Qt offers no sync of a file: an unbuffered file's flush is all it has.
    Fault sync() override;
    // QFile::close() returns nothing, and its destructor ignores a failing close.
    Fault close() override;
    Fault look(FileLook *look) override;

private:
    std::unique_ptr<QFileDevice> m_device;
};

// The patched copy, through QSaveFile, whose commit puts it in the state's place; the state is
// closed first, since some systems cannot replace a file that is still open. It keeps the
// permissions but not the owner, the attributes or other hard links.
class QtHiddenCopy : public HiddenCopy
{
public:
    explicit QtHiddenCopy(QtFile &state);

    bool open() { return m_saveFile->open(QIODevice::WriteOnly); }

    OpenedFile &file() override { return m_copy; }
    Fault takePlace(bool *exchanged) override;
    void discard() override { m_saveFile->cancelWriting(); }

private:
    QtFile &m_state;
    QSaveFile *m_saveFile;
    QtFile m_copy;
};

namespace QtFiles {
// The fault of the file's last failed call, in Qt's words.
Fault faultOf(const QFileDevice &file);
} // namespace QtFiles
