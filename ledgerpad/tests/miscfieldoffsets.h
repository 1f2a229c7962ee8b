#pragma once

#include "miscfields.h"

#include <QSet>

// The offsets of every byte that the thirteen fields cover.
inline QSet<qsizetype> fieldOffsets()
{
    QSet<qsizetype> offsets;
    for (const MiscField &field : MiscFields::all()) {
        for (qsizetype i = 0; i < field.width(); ++i)
            offsets.insert(field.offset + i);
    }
    return offsets;
}
