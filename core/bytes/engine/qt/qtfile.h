#pragma once

#include "stateprimitives.h"

#include <QFile>
#include <QSaveFile>

#include <memory>

// A state, or its copy, open through Qt's files. Qt locks nothing and gives no way to reserve
// room, to tell holes or to tell another program that holds the file.
class QtFile : public OpenedState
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
    Fault reserve(qint64, qint64) override { return {}; }
    Fault dataRanges(qint64 size, QList<std::pair<qint64, qint64>> *ranges) override
    {
        ranges->append({0, size});
        return {};
    }
    Fault lock() override { return {}; }
    // Qt cannot tell; as before its copy, the look at the file tells a program that wrote.
    bool heldElsewhere() override { return false; }
    // Through QSaveFile, which names its copy itself and leaves none behind that a later save
    // could know.
    Fault createCopy(std::unique_ptr<HiddenCopy> *copy) override;
    void removeLeftoverCopies() override {}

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
    Fault takeOwner() override { return {}; }
    Fault keepMetadata() override { return {}; }
    Fault name() override { return {}; }
    // The commit renames the copy over the state: there is no exchange to look at or undo.
    Fault takePlace(bool *exchanged) override;
    Fault lookAtOld(FileLook *) override { return {}; }
    Fault undoExchange() override { return Fault::failed(FileOutcome::Problem::Other, {}); }
    Fault removeOld() override { return {}; }
    Fault syncFolder() override { return {}; }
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
