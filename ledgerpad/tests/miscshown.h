#pragma once

#include "miscdocument.h"
#include "numberrules.h"

// Shows every value as the window does once loaded: each box shows its field and hands back
// what its rule stores, and the values then stand as the rules left them.
inline void showAsTheWindowDoes(MiscDocument &misc)
{
    for (std::size_t i = 0; i < MiscFields::all().size(); ++i) {
        const MiscField &field = MiscFields::all()[i];
        const QString shown = misc.shownValue(int(i));
        if (field.kind == MiscField::Kind::Name)
            misc.setName(shown);
        else
            misc.setNumber(int(i), NumberRules::storedNumber(shown, field.max));
    }
    misc.settle(1);
}
