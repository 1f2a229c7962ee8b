/*
 * Compares two port records by shown name, found mark and gap bytes.
 */
#include "porttable.h"

#include "fieldkinds.h"

bool PortRecord::showsAsSame(const PortRecord &other) const
{
    return FieldKinds::shownText(Name) == FieldKinds::shownText(other.Name) &&
           Found == other.Found && Gap1 == other.Gap1 && Gap2 == other.Gap2;
}
