/*
 * Performs the steps of a save through Qt's files, once on the open state and once on the patched
 * copy that replaces it. Both classes pass their reads and writes to the same two helpers, and a
 * failing call is turned into a fault from the error Qt left on that file, so the fault must be
 * built before another call on it. An empty Fault means success. The copy borrows the state's
 * object and closes it when taking its place, so the state must outlive the copy.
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
        // Asked only after the two specific errors, so a file that is gone but reports a
        // permissions error still counts as write-protected.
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
    // One read may return less than asked, so the loop goes on until the span is full or a read
    // gives 0. Reaching the end is no fault: 4 bytes wanted at offset 8 of a 10-byte file leave
    // `*got` at 2, and the caller must check it.
    while (*got < qint64(into.size())) {
        const qint64 n = file.read(into.data() + *got, qint64(into.size()) - *got);
        if (n < 0)
            return faultOf(file);
        if (n == 0)
            break;
        *got += n;
    }
    return {};
}

// A write past the end fills the gap with zeros.
Fault writeAt(QFileDevice &file, qint64 offset, QByteArrayView bytes)
{
    // A short write counts as a failure too, though some bytes may already have been written.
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
    // The canonical path resolves symbolic links, so a link and its target give the same look.
    return {info.size(), 1, QFile::encodeName(info.canonicalFilePath()), msecs(info.lastModified()),
            msecs(info.metadataChangeTime())};
}

} // namespace

Fault QtFile::read(qint64 offset, std::span<char> into, qint64 *got)
{
    return readAt(m_file, offset, into, got);
}

Fault QtFile::write(qint64 offset, QByteArrayView bytes)
{
    return writeAt(m_file, offset, bytes);
}

Fault QtFile::resize(qint64 length)
{
    return m_file.resize(length) ? Fault() : faultOf(m_file);
}

Fault QtFile::reserve(qint64, qint64)
{
    // Sets no room aside, so a full disk first shows in a later call.
    return {};
}

// Qt offers no sync of a file: an unbuffered file's flush is all it has.
Fault QtFile::sync()
{
    return m_file.flush() ? Fault() : faultOf(m_file);
}

// QFile::close() returns nothing, and its destructor ignores a failing close; the error it
// leaves behind tells.
Fault QtFile::close()
{
    // Closing again is harmless, but a failed close is reported only the first time.
    if (!m_file.isOpen())
        return {};
    m_file.close();
    return m_file.error() == QFileDevice::NoError ? Fault() : faultOf(m_file);
}

Fault QtFile::look(FileLook *look)
{
    *look = lookOf(QFileInfo(m_file.fileName()));
    return {};
}

Fault QtHiddenCopy::read(qint64 offset, std::span<char> into, qint64 *got)
{
    return readAt(m_copy, offset, into, got);
}

Fault QtHiddenCopy::write(qint64 offset, QByteArrayView bytes)
{
    return writeAt(m_copy, offset, bytes);
}

Fault QtHiddenCopy::resize(qint64 length)
{
    return m_copy.resize(length) ? Fault() : faultOf(m_copy);
}

Fault QtHiddenCopy::reserve(qint64, qint64)
{
    return {};
}

// commit() can report success after a failed flush, so the flush is checked on its own.
Fault QtHiddenCopy::sync()
{
    return m_copy.flush() ? Fault() : faultOf(m_copy);
}

Fault QtHiddenCopy::look(FileLook *look)
{
    *look = lookOf(QFileInfo(m_copy.fileName()));
    return {};
}

// `*exchanged` stays false because commit() renames over the state: no old contents are left under
// a hidden name.
Fault QtHiddenCopy::takePlace(bool *exchanged)
{
    *exchanged = false;
    m_state.close();
    return m_copy.commit() ? Fault() : faultOf(m_copy);
}
