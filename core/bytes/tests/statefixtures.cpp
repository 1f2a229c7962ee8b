/*
 * Makes state contents for tests by prepending the signature to given bytes or writing it over the
 * start of random ones.
 */
#include "statefixtures.h"

#include "bytefixtures.h"
#include "statefile.h"

namespace TestSupport {

QByteArray asState(QByteArrayView rest)
{
    return StateFile::Signature.toByteArray() + rest.toByteArray();
}

QByteArray stateBytes(qsizetype size, quint32 seed)
{
    QByteArray bytes = randomBytes(size, seed);
    bytes.replace(0, StateFile::Signature.size(), StateFile::Signature.toByteArray());
    return bytes;
}

} // namespace TestSupport
