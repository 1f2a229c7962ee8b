#pragma once

#include <QList>

// A field that both this window and another program changed since the load, to different
// values: a save asks before it writes the window's value there.
struct FieldClash
{
    int record = 0; // from 1 in a table; 0 for a single field
    int field = 0;  // its place in the record's layout, or in the program's list of fields
};

using FieldClashes = QList<FieldClash>;
