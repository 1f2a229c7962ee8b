#pragma once

#include "posixcalls.h"
#include "posixlease.h"
#include "stateprimitives.h"

#include <optional>

// A state open on Linux, or its copy: its descriptor and how it looked when it was opened.
class PosixFile : public OpenedState
{
public:
    // A copy's sync takes its owner, mode and attributes to the disk with its bytes; the
    // state's own needs only its data.
    enum class Sync { DataOnly, WithMetadata };

    PosixFile(PosixCalls::Fd fd, const struct stat &st, Sync sync = Sync::DataOnly)
        : m_fd(std::move(fd)), m_opened(st), m_sync(sync)
    {
    }

    int fd() const { return m_fd.get(); }
    const struct stat &opened() const { return m_opened; }

    Fault read(qint64 offset, std::span<char> into, qint64 *got) override;
    Fault write(qint64 offset, QByteArrayView bytes) override;
    Fault resize(qint64 length) override;
    Fault reserve(qint64 offset, qint64 length) override;
    Fault sync() override;
    Fault close() override;
    Fault look(FileLook *look) override;
    Fault lock() override;
    Fault dataRanges(qint64 size, QList<std::pair<qint64, qint64>> *ranges) override;
    // Told by a write lease, taken at the first question and kept until the file closes.
    bool heldElsewhere() override;
    // Beside the file that the state's name leads to, links resolved, so that a link stays a
    // link.
    Fault createCopy(std::unique_ptr<HiddenCopy> *copy) override;
    void removeLeftoverCopies() override;

private:
    PosixCalls::Fd m_fd;
    struct stat m_opened;
    Sync m_sync;
    // After the descriptor, so that it goes first.
    std::optional<PosixLease::WriteLease> m_lease;
};
