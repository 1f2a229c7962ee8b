// Stands in for an emulator that keeps a state open while it runs: opens the state named on
// its command line for reading and writing (on Windows sharing reading and writing, as the C
// library's fopen does, and deleting too where the second argument is "share-delete", as
// some programs do), says "open", then for each line "OFFSET TEXT" on standard input
// writes TEXT at OFFSET through the descriptor it holds and says "wrote". It ends, closing the
// state, at the end of its input; its exit code is 0, or 1 where an open or a write failed.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace {

#ifdef _WIN32
using File = HANDLE;
File openState(const char *path, bool shareDelete)
{
    const DWORD share = FILE_SHARE_READ | FILE_SHARE_WRITE | (shareDelete ? FILE_SHARE_DELETE : 0);
    return CreateFileA(path, GENERIC_READ | GENERIC_WRITE, share, nullptr, OPEN_EXISTING,
                       FILE_ATTRIBUTE_NORMAL, nullptr);
}
bool isOpen(File file)
{
    return file != INVALID_HANDLE_VALUE;
}
bool writeAt(File file, long long offset, const char *text, size_t length)
{
    OVERLAPPED at = {};
    at.Offset = DWORD(offset & 0xFFFFFFFF);
    at.OffsetHigh = DWORD(offset >> 32);
    DWORD written = 0;
    return WriteFile(file, text, DWORD(length), &written, &at) && written == length;
}
#else
using File = int;
// Linux has no sharing modes: every open shares everything.
File openState(const char *path, bool)
{
    return ::open(path, O_RDWR | O_CLOEXEC);
}
bool isOpen(File file)
{
    return file >= 0;
}
bool writeAt(File file, long long offset, const char *text, size_t length)
{
    return ::pwrite(file, text, length, off_t(offset)) == ssize_t(length);
}
#endif

} // namespace

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3)
        return 2;
    const File state = openState(argv[1], argc == 3 && std::strcmp(argv[2], "share-delete") == 0);
    if (!isOpen(state))
        return 1;
    std::printf("open\n");
    std::fflush(stdout);
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        char *text = nullptr;
        const long long offset = std::strtoll(line, &text, 10);
        if (*text == ' ')
            ++text;
        const size_t length = std::strcspn(text, "\r\n");
        if (!writeAt(state, offset, text, length))
            return 1;
        std::printf("wrote\n");
        std::fflush(stdout);
    }
    return 0;
}
