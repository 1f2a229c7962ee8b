/*
 * Makes repeatable test bytes, moves them to and from disk, compares them, and encodes ACL
 * entries. Outside Windows it also runs work in a forked child.
 */
#include "bytefixtures.h"

#include <QFile>
#include <QRandomGenerator>
#include <QTest>

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace TestSupport {

QByteArray randomBytes(qsizetype size, quint32 seed)
{
    QRandomGenerator generator(seed);
    QByteArray bytes(size, '\0');
    for (char &byte : bytes)
        byte = static_cast<char>(generator.bounded(256));
    return bytes;
}

void writeFile(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // A failed check returns from this helper only, so the calling test runs on.
    QVERIFY2(file.open(QIODevice::WriteOnly), qPrintable(file.errorString()));
    QCOMPARE(file.write(bytes), bytes.size());
}

QByteArray readFile(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened reads the same as an empty one.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<qsizetype> differingOffsets(const QByteArray &a, const QByteArray &b)
{
    QList<qsizetype> offsets;
    for (qsizetype i = 0; i < std::max(a.size(), b.size()); ++i) {
        // The unsigned cast keeps a 0xFF byte at 255, apart from the -1 that marks a position past
        // the end.
        const int left = i < a.size() ? static_cast<quint8>(a.at(i)) : -1;
        const int right = i < b.size() ? static_cast<quint8>(b.at(i)) : -1;
        if (left != right)
            offsets.append(i);
    }
    return offsets;
}

QByteArray posixAclBytes(std::initializer_list<AclEntry> entries)
{
    QByteArray acl;
    // Low byte first on any host: tag 0x10 in two bytes becomes 10 00.
    const auto littleEndian = [&acl](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            acl.append(char((value >> (8 * i)) & 0xFF));
    };
    littleEndian(2, 4); // the format's version
    for (const AclEntry &entry : entries) {
        littleEndian(entry.tag, 2);
        littleEndian(entry.perm, 2);
        littleEndian(entry.id, 4);
    }
    return acl;
}

#ifndef _WIN32
int exitCodeInChild(const std::function<int()> &work)
{
    const pid_t child = fork();
    // _exit skips the exit handlers and stdio buffers inherited from the parent.
    if (child == 0)
        _exit(work());
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status))
        return -1;
    // Only the low eight bits survive, so work that returns 256 reads as 0.
    return WEXITSTATUS(status);
}
#endif

} // namespace TestSupport
