/*
 * Runs each operation of an open state as Win32 calls on its one handle, and turns the error code
 * into a Fault through faultOf, where 0 stands for success.
 */
#include "windowsstate.h"

using namespace WindowsFile;

namespace WindowsFile {

FileLook lookOf(const BY_HANDLE_FILE_INFORMATION &info)
{
    // The space after each number keeps the parts apart: 1 and 23 give "1 23 ", while 12 and 3
    // give "12 3 ".
    const auto bytesOf = [](const auto &...values) {
        QByteArray bytes;
        ((bytes += QByteArray::number(quint64(values)) + ' '), ...);
        return bytes;
    };
    // Windows changes no time on a rename that the engine must tell from a write.
    const QByteArray written =
        bytesOf(info.ftLastWriteTime.dwHighDateTime, info.ftLastWriteTime.dwLowDateTime);
    return {sizeOf(info), qint64(info.nNumberOfLinks),
            bytesOf(info.dwVolumeSerialNumber, info.nFileIndexHigh, info.nFileIndexLow), written,
            written};
}

DWORD resizeTo(HANDLE file, qint64 length)
{
    // SetEndOfFile works at the file pointer, so the pointer has to move first; if that move
    // fails, the length stays as it was.
    LARGE_INTEGER end = {};
    end.QuadPart = length;
    if (!SetFilePointerEx(file, end, nullptr, FILE_BEGIN) || !SetEndOfFile(file))
        return GetLastError();
    return 0;
}

} // namespace WindowsFile

Fault WindowsState::read(qint64 offset, std::span<char> into, qint64 *got)
{
    return faultOf(readAt(m_handle.get(), offset, into.data(), qint64(into.size()), got));
}

Fault WindowsState::write(qint64 offset, QByteArrayView bytes)
{
    return faultOf(writeAt(m_handle.get(), offset, bytes.data(), bytes.size()));
}

Fault WindowsState::resize(qint64 length)
{
    return faultOf(resizeTo(m_handle.get(), length));
}

Fault WindowsState::sync()
{
    return FlushFileBuffers(m_handle.get()) ? Fault() : faultOf(GetLastError());
}

Fault WindowsState::close()
{
    return faultOf(m_handle.close());
}

Fault WindowsState::look(FileLook *look)
{
    BY_HANDLE_FILE_INFORMATION info = {};
    // `look` is filled only on success, so a failure leaves the caller's value untouched.
    if (!GetFileInformationByHandle(m_handle.get(), &info))
        return faultOf(GetLastError());
    *look = lookOf(info);
    return {};
}
