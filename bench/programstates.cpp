/*
 * Builds a dense test file, and loads and saves one path through three documents that share it.
 * Each load or save counts as true only for a Done outcome, so a save that could not be confirmed
 * or read back is a failure here. saveOnce() works on values the documents already hold, so a load
 * comes before it.
 */
#include "programstates.h"

#include "miscfields.h"
#include "numberrules.h"
#include "statefile.h"

#include <QFile>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace Bench {

bool writeDenseState(const QString &path, qint64 size)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    QByteArray chunk(1 << 20, '\0');
    // Steps of 7 modulo 43 give '0', '7', '>' and so on, between '0' and 'Z'; 7 and 43 share no
    // factor, so all 43 values occur before the pattern repeats.
    for (qsizetype i = 0; i < chunk.size(); ++i)
        chunk[i] = static_cast<char>('0' + (i * 7) % 43);
    for (qint64 written = 0; written < size;) {
        const qint64 n = std::min<qint64>(chunk.size(), size - written);
        QByteArray part = chunk.first(n);
        if (written == 0) // as every state begins
            part.replace(0, StateFile::Signature.size(), StateFile::Signature.toByteArray());
        if (file.write(part) != n)
            return false;
        written += n;
    }
    // Written back now, so that no save measured later pays for this file's dirty pages.
    return file.flush() && ::fdatasync(file.handle()) == 0;
}

bool ProgramStates::loadParty()
{
    return m_party.LoadParty(m_path).isDone();
}

bool ProgramStates::loadMisc()
{
    return m_misc.LoadMisc(m_path).isDone();
}

bool ProgramStates::loadPorts()
{
    return m_ports.LoadPorts(m_path).isDone();
}

bool ProgramStates::saveOnce()
{
    for (std::size_t i = 0; i < MiscFields::all().size(); ++i) {
        const MiscField &field = MiscFields::all()[i];
        const QString shown = m_misc.shownValue(int(i));
        if (field.kind == MiscField::Kind::Name)
            m_misc.setName(shown);
        else
            m_misc.setNumber(int(i), NumberRules::storedNumber(shown, field.max));
    }
    // All three write the same file, so the load waits for the last save; the first failure skips
    // the rest.
    return m_party.SaveParty(m_path, SaveCheck::None).isDone() &&
           m_misc.SaveMisc(m_path, SaveCheck::None).isDone() &&
           m_ports.SavePorts(m_path, SaveCheck::None).isDone() && loadAll();
}

QList<Contender> ProgramStates::saves()
{
    // appendRows() takes the first contender as the floor, so a caller that wants a row for each
    // of these puts its floor in front.
    return {
        {u"rosterpad"_s,
         [this] {
             return m_party.SaveParty(m_path, SaveCheck::AgainstLoad).isDone();
         }},
        {u"ledgerpad"_s,
         [this] {
             return m_misc.SaveMisc(m_path, SaveCheck::AgainstLoad).isDone();
         }},
        {u"harborpad"_s,
         [this] {
             return m_ports.SavePorts(m_path, SaveCheck::AgainstLoad).isDone();
         }},
    };
}

} // namespace Bench
