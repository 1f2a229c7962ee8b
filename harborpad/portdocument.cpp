/*
 * Words a clashing field by putting its record and its translated title into one translatable
 * phrase.
 */
#include "portdocument.h"

#include <QCoreApplication>

QString PortDocument::spokenName(const FieldClash &clash) const
{
    return QCoreApplication::translate("PortDocument", "port %1's %2")
        .arg(clash.record)
        .arg(QCoreApplication::translate("PortDocument",
                                         PortRecord::FieldTitles.at(std::size_t(clash.field))));
}
