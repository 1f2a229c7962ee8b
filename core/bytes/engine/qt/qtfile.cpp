/*
 * Serves a state, or its copy, through a QFileDevice and turns Qt's errors into Faults. Reads and
 * writes take absolute offsets and move the device's own position to them. A save by copy opens a
 * QSaveFile, writes to it through a second QtFile and commits it once the state is closed; the
 * copy refers to the state's QtFile, which must outlive it.
 */
#include "qtfile.h"

#include <QFileInfo>

using Problem = FileOutcome::Problem;

namespace QtFiles {

Fault faultOf(const QFileDevice &file)
{
    switch (file.error()) {
    case QFileDevice::PermissionsError:
        return Fault::failed(Problem::WriteProtected, file.errorString());
    case QFileDevice::ResourceError:
        return Fault::failed(Problem::NoRoom, file.errorString());
    default:
        // Qt's remaining codes do not single out a missing file, so the name is looked up now,
        // after the failure.
        if (!QFileInfo::exists(file.fileName()))
            return Fault::failed(Problem::Missing, file.errorString());
        return Fault::failed(Problem::Other, file.errorString());
    }
}

} // namespace QtFiles

namespace {

using QtFiles::faultOf;

Fault readAt(QFileDevice &file, qint64 offset, std::span<char> into, qint64 *got)
{
    *got = 0;
    if (!file.seek(offset))
        return faultOf(file);
    while (*got < qint64(into.size())) {
        const qint64 n = file.read(into.data() + *got, qint64(into.size()) - *got);
        if (n < 0)
            return faultOf(file);
        // The end of the file is no fault: 16 bytes asked for at offset 90 of a 100-byte file
        // leave *got at 10, and the caller has to compare.
        if (n == 0)
            break;
        *got += n;
    }
    return {};
}

Fault writeAt(QFileDevice &file, qint64 offset, QByteArrayView bytes)
{
    // Writes that follow one another skip the seek. A short write counts as a failure, though part
    // of the bytes may already be in the file.
    if ((file.pos() != offset && !file.seek(offset)) ||
        file.write(bytes.data(), bytes.size()) != bytes.size())
        return faultOf(file);
    return {};
}

FileLook lookOf(const QFileInfo &info)
{
    const auto msecs = [](const QDateTime &time) {
        return QByteArray::number(time.toMSecsSinceEpoch());
    };
    return {info.size(), 1, QFile::encodeName(info.canonicalFilePath()), msecs(info.lastModified()),
            msecs(info.metadataChangeTime())};
}

} // namespace

Fault QtFile::read(qint64 offset, std::span<char> into, qint64 *got)
{
    return readAt(*m_device, offset, into, got);
}

Fault QtFile::write(qint64 offset, QByteArrayView bytes)
{
    return writeAt(*m_device, offset, bytes);
}

Fault QtFile::resize(qint64 length)
{
    return m_device->resize(length) ? Fault() : faultOf(*m_device);
}

// For the copy, commit() can report success after a failed flush, so the flush is checked on
// its own.
Fault QtFile::sync()
{
    return m_device->flush() ? Fault() : faultOf(*m_device);
}

// The error that a failing close leaves behind tells. A committed copy is closed already.
Fault QtFile::close()
{
    if (!m_device->isOpen())
        return {};
    m_device->close();
    return m_device->error() == QFileDevice::NoError ? Fault() : faultOf(*m_device);
}

// Goes by the name, not by the open file, so a file that has since taken the name is the one
// described.
Fault QtFile::look(FileLook *look)
{
    *look = lookOf(QFileInfo(m_device->fileName()));
    return {};
}

// m_copy owns the QSaveFile and m_saveFile only points to it, for open, commit and cancel.
// m_saveFile must stay declared before m_copy, which is built from it.
QtHiddenCopy::QtHiddenCopy(QtFile &state)
    : m_state(state), m_saveFile(new QSaveFile(state.device().fileName())),
      m_copy(std::unique_ptr<QFileDevice>(m_saveFile))
{
}

Fault QtFile::createCopy(std::unique_ptr<HiddenCopy> *copy)
{
    auto made = std::make_unique<QtHiddenCopy>(*this);
    if (!made->open())
        return Fault::of(Fault::Fact::NoNewFile);
    *copy = std::move(made);
    return {};
}

Fault QtHiddenCopy::takePlace(bool *exchanged)
{
    *exchanged = false;
    // Nothing can be read from the state through m_state after this, so the copy must be fully
    // written by now.
    m_state.close();
    return m_saveFile->commit() ? Fault() : faultOf(*m_saveFile);
}
