#pragma once

// Whether another process holds the state open, told by a write lease on the save's own
// descriptor: Linux grants one only while no other descriptor is open on the file, ours
// included, and breaks it, with a signal to us, as soon as anyone opens the file. An emulator
// that keeps its descriptor and writes through it would go on writing into a file that a copy
// had replaced: such a state is written in place.
//
// The signal's handler gives the lease up at once, so that whoever opens the state waits for
// nothing; the save learns of it when it looks again (stillAlone()) before and after the copy
// takes the state's name.
namespace PosixLease {

class WriteLease
{
public:
    // Asks for the lease on `fd`, open for reading and writing; no other descriptor of this
    // process may be open on the file meanwhile.
    explicit WriteLease(int fd);
    ~WriteLease();
    WriteLease(const WriteLease &) = delete;
    WriteLease &operator=(const WriteLease &) = delete;

    // Granted: no one else had the file open. Not granted where someone does, and where the
    // system does not let us ask (not the file's owner, a file system without leases): a copy
    // cannot be known to be safe there.
    bool isGranted() const { return m_granted; }
    // Granted, and no one has opened the file since.
    bool stillAlone() const;
    void release();

private:
    int m_fd;
    bool m_granted = false;
};

} // namespace PosixLease
