#pragma once

#include "miscdocument.h"
#include "partydocument.h"
#include "portdocument.h"
#include "rounds.h"
#include "savecheck.h"

#include <QByteArray>
#include <QString>

// One state file as each of the three programs holds it once loaded, with their loads and
// saves of it as routines to time.
namespace Bench {

// Writes a dense state of `size` bytes (a sparse one would spare the saves their writes),
// with bytes that every field reads as something, and syncs it.
bool writeDenseState(const QString &path, qint64 size);

class ProgramStates
{
public:
    explicit ProgramStates(QByteArray nativePath) : m_path(std::move(nativePath)) {}

    bool loadParty();
    bool loadMisc();
    bool loadPorts();
    bool loadAll() { return loadParty() && loadPorts() && loadMisc(); }

    // Saves each program's values as its window shows them, in range, and loads them again:
    // later saves then find in the file what their loads read, as a player's second save
    // does, and pass the check against the load.
    bool saveOnce();

    // The three programs' saves with the check against the load, named after them, for
    // rounds after saveOnce(). They hold this object, which must outlive them.
    QList<Contender> saves();

    const QByteArray &path() const { return m_path; }

private:
    QByteArray m_path;
    PartyDocument m_party;
    PortDocument m_ports;
    MiscDocument m_misc;
};

} // namespace Bench
