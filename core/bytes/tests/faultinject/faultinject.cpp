// Preloaded into a child that saves a state, this fails the Nth write-like call on the state's
// folder, so that a test can walk a fault over every call of a save. Set by the environment:
//   CORVANTA_FAULT_DIR      the folder whose files count (a real path, no trailing slash)
//   CORVANTA_FAULT_AT       N, counting from 1; 0 only counts
//   CORVANTA_FAULT_ERRNO    ENOSPC, EIO, EFBIG, EACCES, EPERM or a number
//   CORVANTA_FAULT_MODE     once, always (from N on), half (the Nth write writes half and
//                           returns short, the next call fails) or kill (the Nth call ends the
//                           process with SIGKILL before it runs)
//   CORVANTA_FAULT_CALLS    write (default) or read, the family of calls that count
//   CORVANTA_FAULT_REFUSE_CREATE  an errno for every new file in the folder, uncounted
//   CORVANTA_FAULT_NO_TMPFILE     1: unnamed temporary files are not supported
//   CORVANTA_FAULT_CALL     a call's name as the report names it (fchown, renameat2,
//                           fsync(folder), close...): every such call fails, with
//   CORVANTA_FAULT_CALL_ERRNO  its errno (ENOSYS, EXDEV, EBUSY, EINVAL, EINTR or a number)
//   CORVANTA_FAULT_CALL_TIMES  how many of those calls fail, the first ones; all when unset
//   CORVANTA_FAULT_HOLD     a FIFO: the first sync of a file in the folder waits until a
//                           writer has opened it and closed it again
//   CORVANTA_FAULT_REPORT   a file that receives, at exit, the count, the failed call, the
//                           counted calls in their order, how many entries of the folder were
//                           read from a listing of it, and the names of the files created in
//                           the folder

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <functional>
#include <set>
#include <string>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/uio.h>
#include <unistd.h>

namespace {

enum class Mode { Once, Always, Half, Kill };

struct Settings
{
    std::string dir;
    long at = 0;
    int error = EIO;
    Mode mode = Mode::Once;
    bool reads = false;
    int refuseCreate = 0;
    bool noTmpfile = false;
    std::string call;
    int callError = 0;
    long callTimes = -1;
    std::string hold;
    std::string report;
};

// Never destroyed, since the report at exit still needs it.
Settings &settings()
{
    static Settings *s = [] {
        auto *r = new Settings;
        auto env = [](const char *name) {
            const char *v = std::getenv(name);
            return std::string(v ? v : "");
        };
        auto errnoOf = [](const std::string &name) {
            if (name == "ENOSPC")
                return ENOSPC;
            if (name == "EIO")
                return EIO;
            if (name == "EFBIG")
                return EFBIG;
            if (name == "EACCES")
                return EACCES;
            if (name == "EPERM")
                return EPERM;
            if (name == "ENOSYS")
                return ENOSYS;
            if (name == "EXDEV")
                return EXDEV;
            if (name == "EBUSY")
                return EBUSY;
            if (name == "EINVAL")
                return EINVAL;
            if (name == "EINTR")
                return EINTR;
            return std::atoi(name.c_str());
        };
        r->dir = env("CORVANTA_FAULT_DIR");
        r->at = std::atol(env("CORVANTA_FAULT_AT").c_str());
        if (const std::string e = env("CORVANTA_FAULT_ERRNO"); !e.empty())
            r->error = errnoOf(e);
        const std::string mode = env("CORVANTA_FAULT_MODE");
        r->mode = mode == "always" ? Mode::Always
                  : mode == "half" ? Mode::Half
                  : mode == "kill" ? Mode::Kill
                                   : Mode::Once;
        r->reads = env("CORVANTA_FAULT_CALLS") == "read";
        r->refuseCreate = errnoOf(env("CORVANTA_FAULT_REFUSE_CREATE"));
        r->noTmpfile = env("CORVANTA_FAULT_NO_TMPFILE") == "1";
        r->call = env("CORVANTA_FAULT_CALL");
        r->callError = errnoOf(env("CORVANTA_FAULT_CALL_ERRNO"));
        if (const std::string times = env("CORVANTA_FAULT_CALL_TIMES"); !times.empty())
            r->callTimes = std::strtol(times.c_str(), nullptr, 10);
        r->hold = env("CORVANTA_FAULT_HOLD");
        r->report = env("CORVANTA_FAULT_REPORT");
        return r;
    }();
    return *s;
}

long g_calls = 0;
std::string g_failed;
std::string g_created;
std::string g_order;
bool g_held = false;
long g_listed = 0;
// The descriptors that a counted call wrote through: only their close can lose anything.
std::set<int> g_written;

template <typename F> F real(const char *name)
{
    return reinterpret_cast<F>(dlsym(RTLD_NEXT, name));
}

std::string pathOfFd(int fd)
{
    char link[64];
    char buffer[4096];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    const ssize_t n = readlink(link, buffer, sizeof buffer - 1);
    if (n <= 0)
        return {};
    std::string path(buffer, size_t(n));
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    return path;
}

bool inFolder(const std::string &path)
{
    const std::string &dir = settings().dir;
    if (dir.empty() || path.empty())
        return false;
    if (path == dir)
        return true;
    const size_t slash = path.rfind('/');
    return slash != std::string::npos && path.compare(0, slash, dir) == 0 && slash == dir.size();
}

std::string joinedPath(int dirfd, const char *name)
{
    if (!name)
        return {};
    if (name[0] == '/')
        return name;
    if (dirfd == AT_FDCWD) {
        char cwd[4096];
        return getcwd(cwd, sizeof cwd) ? std::string(cwd) + '/' + name : std::string();
    }
    return pathOfFd(dirfd) + '/' + name;
}

bool fdInFolder(int fd)
{
    return inFolder(pathOfFd(fd));
}

bool writable(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    return flags >= 0 && (flags & O_ACCMODE) != O_RDONLY;
}

bool isFolder(int fd)
{
    struct stat st = {};
    return fstat(fd, &st) == 0 && S_ISDIR(st.st_mode);
}

// Waits, once, until the test has opened the FIFO for writing and closed it: the test then
// knows that the save sits in its sync, and lets it go on when it is ready.
void holdAtSync(int fd)
{
    const Settings &s = settings();
    if (s.hold.empty() || g_held || !fdInFolder(fd))
        return;
    g_held = true;
    using OpenAt = int (*)(int, const char *, int, ...);
    static const OpenAt next = real<OpenAt>("openat");
    static const auto readNext = real<ssize_t (*)(int, void *, size_t)>("read");
    static const auto closeNext = real<int (*)(int)>("close");
    const int fifo = next(AT_FDCWD, s.hold.c_str(), O_RDONLY | O_CLOEXEC);
    if (fifo < 0)
        return;
    char byte;
    while (readNext(fifo, &byte, 1) > 0) {
    }
    closeNext(fifo);
}

enum class Verdict { Pass, Fail, Half };

// Counts a call of the right family on the folder and says what to do with it.
Verdict verdict(const char *call, bool isRead, bool relevant)
{
    const Settings &s = settings();
    if (!relevant || isRead != s.reads)
        return Verdict::Pass;
    const long n = ++g_calls;
    g_order += (g_order.empty() ? "" : ",") + std::string(call);
    Verdict v = Verdict::Pass;
    if (s.at > 0) {
        switch (s.mode) {
        case Mode::Kill:
            if (n == s.at)
                raise(SIGKILL);
            break;
        case Mode::Once:
            v = n == s.at ? Verdict::Fail : Verdict::Pass;
            break;
        case Mode::Always:
            v = n >= s.at ? Verdict::Fail : Verdict::Pass;
            break;
        case Mode::Half:
            v = n == s.at ? Verdict::Half : n == s.at + 1 ? Verdict::Fail : Verdict::Pass;
            break;
        }
    }
    static long namedCalls = 0;
    if (!s.call.empty() && s.call == call && (s.callTimes < 0 || namedCalls++ < s.callTimes))
        v = Verdict::Fail;
    if (v != Verdict::Pass && g_failed.empty())
        g_failed = call;
    return v;
}

int failWith(const char *call = "")
{
    const Settings &s = settings();
    errno = !s.call.empty() && s.call == call ? s.callError : s.error;
    return -1;
}

bool creates(int flags)
{
    return (flags & O_CREAT) || (flags & O_TMPFILE) == O_TMPFILE;
}

int openCommon(const char *call, int dirfd, const char *name, int flags, mode_t mode)
{
    using OpenAt = int (*)(int, const char *, int, ...);
    static const OpenAt next = real<OpenAt>("openat");
    const std::string path = joinedPath(dirfd, name);
    const bool here = inFolder(path);
    if (here && creates(flags)) {
        if (settings().refuseCreate) {
            errno = settings().refuseCreate;
            return -1;
        }
        if (settings().noTmpfile && (flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
    }
    const bool counted = here && (creates(flags) || (flags & O_ACCMODE) != O_RDONLY);
    if (verdict(call, false, counted) != Verdict::Pass)
        return failWith();
    const int fd = next(dirfd, name, flags, mode);
    if (fd >= 0 && here && (flags & O_CREAT))
        g_created += path.substr(path.rfind('/') + 1) + '\n';
    return fd;
}

mode_t modeOf(int flags, va_list args)
{
    return creates(flags) ? mode_t(va_arg(args, int)) : 0;
}

ssize_t writeCommon(const char *call, int fd, size_t count,
                    const std::function<ssize_t(size_t)> &next)
{
    const bool counted = fdInFolder(fd);
    if (counted)
        g_written.insert(fd);
    switch (verdict(call, false, counted)) {
    case Verdict::Pass:
        return next(count);
    case Verdict::Half:
        if (count > 1)
            return next(count / 2);
        return failWith();
    case Verdict::Fail:
        return failWith();
    }
    return -1;
}

ssize_t readCommon(const char *call, int fd, const std::function<ssize_t()> &next)
{
    if (verdict(call, true, fdInFolder(fd)) != Verdict::Pass)
        return failWith();
    return next();
}

int plainCommon(const char *call, bool relevant, const std::function<int()> &next)
{
    if (verdict(call, false, relevant) != Verdict::Pass)
        return failWith(call);
    return next();
}

struct Reporter
{
    ~Reporter()
    {
        const Settings &s = settings();
        if (s.report.empty())
            return;
        if (FILE *f = std::fopen(s.report.c_str(), "w")) {
            std::fprintf(f, "calls=%ld\nfailed=%s\norder=%s\nlisted=%ld\n%s", g_calls,
                         g_failed.c_str(), g_order.c_str(), g_listed, g_created.c_str());
            std::fclose(f);
        }
    }
} g_reporter;

} // namespace

extern "C" {

int open(const char *name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCommon("open", AT_FDCWD, name, flags, mode);
}
int open64(const char *name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCommon("open", AT_FDCWD, name, flags, mode);
}
int openat(int dirfd, const char *name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCommon("openat", dirfd, name, flags, mode);
}
int openat64(int dirfd, const char *name, int flags, ...)
{
    va_list args;
    va_start(args, flags);
    const mode_t mode = modeOf(flags, args);
    va_end(args);
    return openCommon("openat", dirfd, name, flags, mode);
}

// The checked forms that _FORTIFY_SOURCE puts in place of open and openat.
int __open_2(const char *name, int flags)
{
    return openCommon("open", AT_FDCWD, name, flags, 0);
}
int __open64_2(const char *name, int flags)
{
    return openCommon("open", AT_FDCWD, name, flags, 0);
}
int __openat_2(int dirfd, const char *name, int flags)
{
    return openCommon("openat", dirfd, name, flags, 0);
}
int __openat64_2(int dirfd, const char *name, int flags)
{
    return openCommon("openat", dirfd, name, flags, 0);
}

ssize_t write(int fd, const void *buf, size_t count)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t)>("write");
    return writeCommon("write", fd, count, [&](size_t n) { return next(fd, buf, n); });
}
ssize_t pwrite(int fd, const void *buf, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, const void *, size_t, off_t)>("pwrite");
    return writeCommon("pwrite", fd, count, [&](size_t n) { return next(fd, buf, n, offset); });
}
ssize_t pwrite64(int fd, const void *buf, size_t count, off_t offset)
{
    return pwrite(fd, buf, count, offset);
}
ssize_t writev(int fd, const struct iovec *iov, int iovcnt)
{
    static const auto next = real<ssize_t (*)(int, const struct iovec *, int)>("writev");
    // A half write of a vector keeps only its first half of buffers.
    return writeCommon("writev", fd, size_t(iovcnt), [&](size_t n) {
        return next(fd, iov, n == size_t(iovcnt) ? iovcnt : std::max(1, int(n)));
    });
}

ssize_t read(int fd, void *buf, size_t count)
{
    static const auto next = real<ssize_t (*)(int, void *, size_t)>("read");
    return readCommon("read", fd, [&] { return next(fd, buf, count); });
}
ssize_t pread(int fd, void *buf, size_t count, off_t offset)
{
    static const auto next = real<ssize_t (*)(int, void *, size_t, off_t)>("pread");
    return readCommon("pread", fd, [&] { return next(fd, buf, count, offset); });
}
ssize_t pread64(int fd, void *buf, size_t count, off_t offset)
{
    return pread(fd, buf, count, offset);
}

int fsync(int fd)
{
    static const auto next = real<int (*)(int)>("fsync");
    const bool folder = isFolder(fd);
    if (!folder)
        holdAtSync(fd);
    return plainCommon(folder ? "fsync(folder)" : "fsync(file)", fdInFolder(fd),
                       [&] { return next(fd); });
}
int fdatasync(int fd)
{
    static const auto next = real<int (*)(int)>("fdatasync");
    holdAtSync(fd);
    return plainCommon("fdatasync", fdInFolder(fd), [&] { return next(fd); });
}
int close(int fd)
{
    static const auto next = real<int (*)(int)>("close");
    const bool written = g_written.erase(fd) > 0;
    return plainCommon("close", written && fdInFolder(fd) && writable(fd),
                       [&] { return next(fd); });
}
int ftruncate(int fd, off_t length)
{
    static const auto next = real<int (*)(int, off_t)>("ftruncate");
    return plainCommon("ftruncate", fdInFolder(fd), [&] { return next(fd, length); });
}
int ftruncate64(int fd, off_t length)
{
    return ftruncate(fd, length);
}
int fallocate(int fd, int mode, off_t offset, off_t len)
{
    static const auto next = real<int (*)(int, int, off_t, off_t)>("fallocate");
    return plainCommon("fallocate", fdInFolder(fd), [&] { return next(fd, mode, offset, len); });
}
int fallocate64(int fd, int mode, off_t offset, off_t len)
{
    return fallocate(fd, mode, offset, len);
}
int posix_fallocate(int fd, off_t offset, off_t len)
{
    static const auto next = real<int (*)(int, off_t, off_t)>("posix_fallocate");
    if (verdict("posix_fallocate", false, fdInFolder(fd)) != Verdict::Pass)
        return settings().error;
    return next(fd, offset, len);
}
int posix_fallocate64(int fd, off_t offset, off_t len)
{
    return posix_fallocate(fd, offset, len);
}
int fchown(int fd, uid_t owner, gid_t group)
{
    static const auto next = real<int (*)(int, uid_t, gid_t)>("fchown");
    return plainCommon("fchown", fdInFolder(fd), [&] { return next(fd, owner, group); });
}
int fchmod(int fd, mode_t mode)
{
    static const auto next = real<int (*)(int, mode_t)>("fchmod");
    return plainCommon("fchmod", fdInFolder(fd), [&] { return next(fd, mode); });
}
int fsetxattr(int fd, const char *name, const void *value, size_t size, int flags)
{
    static const auto next =
        real<int (*)(int, const char *, const void *, size_t, int)>("fsetxattr");
    return plainCommon("fsetxattr", fdInFolder(fd),
                       [&] { return next(fd, name, value, size, flags); });
}

int rename(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("rename");
    return plainCommon("rename", inFolder(joinedPath(AT_FDCWD, to)),
                       [&] { return next(from, to); });
}
int renameat(int fromDir, const char *from, int toDir, const char *to)
{
    static const auto next = real<int (*)(int, const char *, int, const char *)>("renameat");
    return plainCommon("renameat", inFolder(joinedPath(toDir, to)),
                       [&] { return next(fromDir, from, toDir, to); });
}
int renameat2(int fromDir, const char *from, int toDir, const char *to, unsigned flags)
{
    static const auto next =
        real<int (*)(int, const char *, int, const char *, unsigned)>("renameat2");
    return plainCommon("renameat2", inFolder(joinedPath(toDir, to)),
                       [&] { return next(fromDir, from, toDir, to, flags); });
}
int link(const char *from, const char *to)
{
    static const auto next = real<int (*)(const char *, const char *)>("link");
    return plainCommon("link", inFolder(joinedPath(AT_FDCWD, to)), [&] { return next(from, to); });
}
int linkat(int fromDir, const char *from, int toDir, const char *to, int flags)
{
    static const auto next = real<int (*)(int, const char *, int, const char *, int)>("linkat");
    const std::string path = joinedPath(toDir, to);
    const int result = plainCommon("linkat", inFolder(path),
                                   [&] { return next(fromDir, from, toDir, to, flags); });
    if (result == 0 && inFolder(path))
        g_created += path.substr(path.rfind('/') + 1) + '\n';
    return result;
}

// Every entry that a listing of the folder reads, whichever call lists it.
struct dirent *readdir(DIR *dir)
{
    static const auto next = real<struct dirent *(*)(DIR *)>("readdir");
    struct dirent *entry = next(dir);
    g_listed += entry && fdInFolder(dirfd(dir));
    return entry;
}

struct dirent64 *readdir64(DIR *dir)
{
    static const auto next = real<struct dirent64 *(*)(DIR *)>("readdir64");
    struct dirent64 *entry = next(dir);
    g_listed += entry && fdInFolder(dirfd(dir));
    return entry;
}

} // extern "C"
