#pragma once

#include <QtGlobal>

#include <array>

// The thirteen single values the misc program edits, in the order they are read and written.
struct MiscField
{
    enum class Kind { Byte, Int16, Int32, Name };

    const char *box; // the object name of the box that holds the value
    const char *label;
    qint64 offset;
    Kind kind;
    qint64 max; // the box's maximum; for the name, its width

    qsizetype width() const;
};

namespace MiscFields {

constexpr qsizetype NameWidth = 13;

const std::array<MiscField, 13> &all();

} // namespace MiscFields
