// Random files and patches: a save changes the patches' bytes and nothing else, makes the file
// as long as the old one or the furthest patch end, leaves nothing else in the folder, and a
// read returns what was written.

#include "statefile.h"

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
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(old) != old.size())
            fail("cannot write the old file", path);
    }

    const FileOutcome written = StateFile::writePatches(path, patches);
    if (!written.isDone())
        fail("save failed:", written.reason());
    const QByteArray now = contentsOf(path);
    if (now.size() != model.size())
        fail("wrong length after the save");
    if (now != model)
        fail("a byte differs from the old file with the patches over it");
    const QStringList inFolder = QDir(folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot |
                                                          QDir::Hidden | QDir::System);
    if (inFolder != QStringList{QStringLiteral("state.zs1")})
        fail("the folder holds more than the file:", inFolder.join(u' '));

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
    const FileOutcome outcome = StateFile::readSpans(path, spans, &read);
    if (!outcome.isDone())
        fail("read failed:", outcome.reason());
    if (read.size() != spans.size())
        fail("wrong number of spans read");
    for (qsizetype i = 0; i < spans.size(); ++i) {
        if (read.at(i) != expectedSpan(model, spans.at(i).offset, spans.at(i).length))
            fail("a span reads other bytes than were written");
    }

    if (!QFile::remove(path))
        fail("cannot remove", path);
    return 0;
}
