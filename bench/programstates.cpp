#include "programstates.h"

#include "miscroutines.h"
#include "partyroutines.h"
#include "portroutines.h"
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
    return Process::LoadParty(m_path, m_party, m_partyAsLoaded).isDone();
}

bool ProgramStates::loadMisc()
{
    return Process::LoadMisc(m_path, &m_miscTexts).isDone();
}

bool ProgramStates::loadPorts()
{
    return Process::LoadPorts(m_path, m_ports, m_portsAsLoaded).outcome.isDone();
}

bool ProgramStates::saveOnce()
{
    return Process::SaveParty(m_path, m_party, m_partyAsLoaded, SaveCheck::None).isDone() &&
           Process::SaveMisc(m_path, m_miscTexts, m_miscTexts, SaveCheck::None, &m_reread)
               .isDone() &&
           Process::SavePorts(m_path, m_ports, m_portsAsLoaded, SaveCheck::None).outcome.isDone() &&
           loadAll();
}

QList<Contender> ProgramStates::saves()
{
    return {
        {u"rosterpad"_s,
         [this] {
             return Process::SaveParty(m_path, m_party, m_partyAsLoaded, SaveCheck::AgainstLoad)
                 .isDone();
         }},
        {u"ledgerpad"_s,
         [this] {
             return Process::SaveMisc(m_path, m_miscTexts, m_miscTexts, SaveCheck::AgainstLoad,
                                      &m_reread)
                 .isDone();
         }},
        {u"harborpad"_s,
         [this] {
             return Process::SavePorts(m_path, m_ports, m_portsAsLoaded, SaveCheck::AgainstLoad)
                 .outcome.isDone();
         }},
    };
}

} // namespace Bench
