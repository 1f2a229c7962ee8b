#pragma once

#include "porttable.h"
#include "tabledocument.h"

// The port program's values: the 130 ports as loaded and as edited since. Showing a port
// changes none of its values, so every difference from the load is an edit.
class PortDocument : public TableDocument<PortTable>
{
public:
    // Reads the whole table in one read; bytes that a short file lacks read as zero.
    FileOutcome LoadPorts(const QByteArray &nativePath) { return load(nativePath); }
    // Writes the table, names with NUL padding, merged with another program's changes on disk
    // (tableroutines.h), and reads it back.
    FileOutcome SavePorts(const QByteArray &nativePath, SaveCheck check)
    {
        return save(nativePath, check);
    }

protected:
    QString spokenName(const FieldClash &clash) const override;
};
