#pragma once

#include "posixfile.h"

// The patched copy beside a state on Linux: an unnamed file where the file system has them,
// linked under a hidden name once synced, and exchanged with the state's name in one step
// (renameat2), so that a kill at any moment leaves the old file or the new one, whole, under
// the state's name. Where the file system cannot exchange names, a plain rename replaces it.
class PosixHiddenCopy : public HiddenCopy
{
public:
    PosixHiddenCopy(PosixFile &state, PosixCalls::Fd folder, QByteArray stateName,
                    PosixCalls::Fd fd, QByteArray name, bool named);

    OpenedFile &file() override { return m_copy; }

    Fault takeOwner() override;
    Fault keepMetadata() override;
    Fault name() override;
    Fault takePlace(bool *exchanged) override;
    Fault lookAtOld(FileLook *look) override;
    Fault undoExchange() override;
    Fault removeOld() override;
    Fault syncFolder() override;
    void discard() override;

private:
    PosixFile &m_state;
    PosixCalls::Fd m_folder;
    QByteArray m_stateName;
    PosixFile m_copy;
    QByteArray m_name;
    // Whether m_name names a file of ours: the copy, or the old state after the exchange.
    bool m_named;
};
