#pragma once

#include "statefile.h"

#include <sys/stat.h>

// Writing a state's patches into the file itself, for a file that must keep its identity or
// cannot be replaced. The only copy is written, so every step is checked and undone where it
// fails.
namespace PosixInPlace {

FileOutcome writeInPlace(const QByteArray &realPath, const struct stat &before,
                         const QList<FilePatch> &patches, const QString &whyNotReplaced);

} // namespace PosixInPlace
