// Random files and patches: a save changes the patches' bytes and nothing else, makes the file
// as long as the old one or the furthest patch end, leaves nothing else in the folder, and a
// read returns what was written. Some files have holes, which a save keeps where no patch
// falls; some have a second hard link, which sends the save in place and must see it too.

#include "statefile.h"
#include "statepath.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void fail(const char *what, const QString &detail = {})
{
    std::fprintf(stderr, "%s %s\n", what, qUtf8Printable(detail));
    std::abort();
}

// A folder in memory where there is one, so that one execution costs microseconds rather than a
// disk's flush.
const QString &folder()
{
    static const QString path = [] {
        QByteArray base = qgetenv("TMPDIR");
        if (base.isEmpty())
            base = access("/dev/shm", W_OK) == 0 ? QByteArray("/dev/shm") : QByteArray("/tmp");
        QByteArray name = base + "/corvanta-fuzz-XXXXXX";
        if (!mkdtemp(name.data()))
            fail("cannot make a folder under", QString::fromLocal8Bit(base));
        return QString::fromLocal8Bit(name);
    }();
    // Each execution removes its file; the empty folder goes when the run ends.
    static const bool removedAtExit = std::atexit([] { QDir().rmdir(folder()); }) == 0;
    Q_UNUSED(removedAtExit);
    return path;
}

constexpr qint64 LongestFile = 1 << 18;
// The unit in which a file system allocates, and so the unit of a hole.
constexpr qint64 Block = 4096;

// Made once: filling a file byte by byte in every execution would cost more than the save.
const QByteArray &pattern()
{
    static const QByteArray bytes = [] {
        QByteArray made(LongestFile + 256, Qt::Uninitialized);
        for (qint64 i = 0; i < made.size(); ++i)
            made[i] = char(std::uint8_t(i * 131) ^ std::uint8_t(i >> 9));
        return made;
    }();
    return bytes;
}

QByteArray contentsOf(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail("cannot read back", path);
    return file.readAll();
}

// The bytes a read of [offset, offset + length) should see: beyond the end they are zero.
QByteArray expectedSpan(const QByteArray &model, qint64 offset, qint64 length)
{
    QByteArray bytes(length, '\0');
    if (offset < model.size()) {
        const qint64 count = std::min(length, model.size() - offset);
        std::copy_n(model.constData() + offset, count, bytes.data());
    }
    return bytes;
}

// Writes the old file, leaving out the blocks chosen to be holes, which `old` holds as zeros.
void writeOld(const QString &path, const QByteArray &old, const QList<qint64> &holes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.resize(old.size()))
        fail("cannot write the old file", path);
    for (qint64 at = 0; at < old.size(); at += Block) {
        if (holes.contains(at))
            continue;
        const qint64 length = std::min(Block, old.size() - at);
        if (!file.seek(at) || file.write(old.constData() + at, length) != length)
            fail("cannot write the old file", path);
    }
}

bool touches(const QList<FilePatch> &patches, qint64 blockAt)
{
    return std::any_of(patches.cbegin(), patches.cend(), [blockAt](const FilePatch &patch) {
        return patch.offset < blockAt + Block && patch.offset + patch.bytes.size() > blockAt;
    });
}

// Whether no byte of [at, at + Block) is allocated. A file system without holes has none to
// keep, and reports the whole file as data: that is checked before any save.
bool isHole(const QString &path, qint64 at)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        fail("cannot open", path);
    const off_t data = ::lseek(fd, off_t(at), SEEK_DATA);
    const bool hole = (data < 0 && errno == ENXIO) || data >= at + Block;
    ::close(fd);
    return hole;
}

ino_t inodeOf(const QString &path)
{
    struct stat st = {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        fail("cannot look at", path);
    return st.st_ino;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    FuzzedDataProvider input(data, size);

    // Old contents: some bytes from the input, the rest of the length a pattern.
    const qint64 oldLength = input.ConsumeIntegralInRange<qint64>(0, LongestFile);
    const std::uint8_t seed = input.ConsumeIntegral<std::uint8_t>();
    QByteArray old = pattern().sliced(seed, oldLength);
    const std::string head = input.ConsumeBytesAsString(
        input.ConsumeIntegralInRange<std::size_t>(0, std::size_t(oldLength)));
    std::copy(head.begin(), head.end(), old.begin());
    const std::uint8_t shape = input.ConsumeIntegral<std::uint8_t>();
    const bool linked = shape & 1;
    QList<qint64> holes;
    if (shape & 2) {
        for (qint64 at = 0; at + Block <= oldLength; at += Block) {
            if ((at / Block + (shape >> 2)) % 3 != 0) {
                holes.append(at);
                std::fill_n(old.begin() + at, Block, '\0');
            }
        }
    }

    // Patches anywhere up to well past the end, overlapping or not; a later one wins.
    QList<FilePatch> patches;
    QByteArray model = old;
    const int patchCount = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < patchCount; ++i) {
        FilePatch patch;
        patch.offset = input.ConsumeIntegralInRange<qint64>(0, oldLength + (1 << 16));
        const std::size_t length = input.ConsumeIntegralInRange<std::size_t>(1, 600);
        const std::string given = input.ConsumeBytesAsString(length);
        patch.bytes = QByteArray(given.data(), qsizetype(given.size()));
        if (patch.bytes.isEmpty())
            patch.bytes = QByteArray(qsizetype(length), char(seed));
        const qint64 end = patch.offset + patch.bytes.size();
        if (end > model.size())
            model.resize(end, '\0');
        std::copy(patch.bytes.begin(), patch.bytes.end(), model.begin() + patch.offset);
        patches.append(patch);
    }

    const QString path = folder() + QStringLiteral("/state.zs1");
    const QString link = folder() + QStringLiteral("/link.zs1");
    writeOld(path, old, holes);
    if (!holes.isEmpty() && !isHole(path, holes.constFirst()))
        holes.clear();
    if (linked && ::link(QFile::encodeName(path).constData(), QFile::encodeName(link).constData()))
        fail("cannot link", link);
    const ino_t inode = inodeOf(path);

    const FileOutcome written = StateFile::writePatches(StatePath::fromText(path), patches);
    if (!written.isDone())
        fail("save failed:", written.reason());
    const QByteArray now = contentsOf(path);
    if (now.size() != model.size())
        fail("wrong length after the save");
    if (now != model)
        fail("a byte differs from the old file with the patches over it");
    const QStringList inFolder = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                          QDir::Hidden | QDir::System);
    const QStringList names =
        linked ? QStringList{QStringLiteral("link.zs1"), QStringLiteral("state.zs1")}
               : QStringList{QStringLiteral("state.zs1")};
    if (inFolder != names)
        fail("the folder holds other than the file's names:", inFolder.join(u' '));
    if (linked && (inodeOf(path) != inode || inodeOf(link) != inode))
        fail("a file with two links is no longer the same file");
    for (const qint64 at : holes) {
        if (!touches(patches, at) && !isHole(path, at))
            fail("a hole that no patch falls in was filled at", QString::number(at));
    }

    // Read each patch back, and spans of the input's choosing, some past the end.
    QList<FileSpan> spans;
    for (const FilePatch &patch : patches)
        spans.append({patch.offset, patch.bytes.size()});
    const int extraCount = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < extraCount; ++i) {
        const qint64 offset = input.ConsumeIntegralInRange<qint64>(0, model.size() + 1024);
        spans.append({offset, input.ConsumeIntegralInRange<qint64>(0, 4096)});
    }
    QList<QByteArray> read;
    const FileOutcome outcome = StateFile::readSpans(StatePath::fromText(path), spans, &read);
    if (!outcome.isDone())
        fail("read failed:", outcome.reason());
    if (read.size() != spans.size())
        fail("wrong number of spans read");
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (read.at(i) != expectedSpan(model, spans.at(i).offset, spans.at(i).length))
            fail("a span reads other bytes than were written");
    }

    if (!QFile::remove(path) || (linked && !QFile::remove(link)))
        fail("cannot remove", path);
    return 0;
}
