#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// Byte fixtures and a forked child, shared by the tests of every layer.
namespace TestSupport {

// Bytes that repeat for the same seed, with every byte value likely to occur.
QByteArray randomBytes(qsizetype size, quint32 seed);

void writeFile(const QString &path, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// Offsets at which two buffers differ, the shorter one read as padded with -1.
QList<qsizetype> differingOffsets(const QByteArray &a, const QByteArray &b);

#ifndef _WIN32
// Runs `work` in a forked child and returns its exit code, or -1 where it did not exit.
int exitCodeInChild(const std::function<int()> &work);
#endif

} // namespace TestSupport
