/*
 * Words a clashing field for people: record 3 with field 0 becomes "member 3's First Name" before
 * translation.
 */
#include "partydocument.h"

#include <QCoreApplication>

QString PartyDocument::spokenName(const FieldClash &clash) const
{
    return QCoreApplication::translate("PartyDocument", "member %1's %2")
        .arg(clash.record)
        .arg(QCoreApplication::translate("PartyDocument",
                                         PartyRecord::FieldTitles.at(std::size_t(clash.field))));
}
