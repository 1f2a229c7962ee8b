#include "partywindow.h"
#include "startup.h"

int main(int argc, char *argv[])
{
    // What the program edits, as the NAME line of its manual page says.
    return Startup::run(argc, argv, QStringLiteral("edit the party members in a save state"),
                        [] { return std::make_unique<PartyWindow>(); });
}
