#pragma once

#include "partytable.h"
#include "tabledocument.h"

// The party program's values: the 120 members as loaded and as edited since.
class PartyDocument : public TableDocument<PartyTable>
{
public:
    // Reads the whole table in one read; bytes that a short file lacks read as zero. The
    // table is replaced only when the read succeeds.
    FileOutcome LoadParty(const QByteArray &nativePath) { return load(nativePath); }
    // Writes the whole table in one write, names with NUL padding, merged with another
    // program's changes on disk (tableroutines.h), then reads it back so that the table holds
    // what the file now holds.
    FileOutcome SaveParty(const QByteArray &nativePath, SaveCheck check)
    {
        return save(nativePath, check);
    }

protected:
    QString spokenName(const FieldClash &clash) const override;
};
