#pragma once

#include "statefile.h"

// The saves that the fault tests make.
namespace SaveCase {

// Thirteen fields spread as the misc program's are, and one past the end of the state so
// that the save also has to extend it.
inline QList<FilePatch> patches()
{
    QList<FilePatch> patches;
    const qint64 offsets[] = {11308, 12723, 12725, 12727, 12729, 12730, 12731,
                              12732, 12733, 12734, 12807, 19825, 32627};
    for (qint64 offset : offsets)
        patches.append({offset, QByteArray("\xA5\x5A", 2)});
    patches.append({300010, QByteArray("the end")});
    return patches;
}

// Another program's fields, apart from those above, as the party table lies apart from the
// misc fields.
inline QList<FilePatch> otherPatches()
{
    return {{12815, QByteArray(6000, 'P')}, {40000, QByteArray("other editor")}};
}

} // namespace SaveCase
