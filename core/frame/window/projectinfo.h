#pragma once

#include <QString>

// The project's web address, shown in the About box and in the party window.
inline QString projectWebAddress()
{
    return QStringLiteral("www.corvanta.example");
}
