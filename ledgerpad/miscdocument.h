#pragma once

#include "miscrecord.h"
#include "tabledocument.h"

#include <QString>

// The misc program's values: the thirteen fields as one record, as loaded and as the boxes
// hold them since. Fields count from 0 in the order of MiscFields.
class MiscDocument : public TableDocument<MiscValues>
{
public:
    // Reads all thirteen fields before taking any, so a failing read leaves the values as
    // they were. A field beyond the end of a short file reads as 0.
    FileOutcome LoadMisc(const QByteArray &nativePath) { return load(nativePath); }
    // Writes every field, the name padded with spaces, merged with another program's changes
    // on disk (tableroutines.h), then reads the fields back.
    FileOutcome SaveMisc(const QByteArray &nativePath, SaveCheck check)
    {
        return save(nativePath, check);
    }

    // The field's value as its box shows it: a number, or the name before its first NUL.
    QString shownValue(int field) const;
    // A numeric field's value as its box's rule stores it, already within the box's range.
    void setNumber(int field, qint64 value);
    // The name as a box's text sets it: its first characters, padded with spaces.
    void setName(const QString &text);

protected:
    QString spokenName(const FieldClash &clash) const override;
};
