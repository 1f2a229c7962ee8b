// Stands in for an emulator that keeps its state up to date on its own: every 5 ms it opens the
// state named on its command line, writes one 16-byte record and closes it again. Record N
// lands at OFFSET + 16 * N (the second argument) and reads "eNNNNNNNNNNNNNN\n", so that each
// write can be found afterwards. It says each record's number once it is written and, once its
// standard input ends, "wrote N" with the number of records; its exit code is 0, or 1 where an
// open, a write or a close failed.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

namespace {

bool writeRecord(const char *path, long long offset, long number)
{
    const int fd = ::open(path, O_RDWR | O_CLOEXEC);
    if (fd < 0)
        return false;
    char record[32];
    std::snprintf(record, sizeof record, "e%014ld\n", number);
    const bool wrote = ::pwrite(fd, record, 16, off_t(offset + 16 * number)) == 16;
    return ::close(fd) == 0 && wrote;
}

// Whether standard input is still open after a pause of 5 ms, or less where it ended.
bool pauseWhileAsked()
{
    pollfd input = {STDIN_FILENO, POLLIN, 0};
    const int ready = ::poll(&input, 1, 5);
    if (ready < 0)
        return errno == EINTR;
    if (ready == 0)
        return true;
    char bytes[64];
    return ::read(STDIN_FILENO, bytes, sizeof bytes) > 0;
}

} // namespace

int main(int argc, char **argv)
{
    if (argc != 3)
        return 2;
    const long long offset = std::atoll(argv[2]);
    long written = 0;
    do {
        if (!writeRecord(argv[1], offset, written))
            return 1;
        std::printf("%ld\n", written++);
        std::fflush(stdout);
    } while (pauseWhileAsked());
    std::printf("wrote %ld\n", written);
    return 0;
}
