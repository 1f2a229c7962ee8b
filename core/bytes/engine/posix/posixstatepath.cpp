#include "statepath.h"

#include <QFile>

// The system's own bytes, whatever their encoding: Qt's local 8-bit names are the locale's,
// as every other program on the system spells them.
namespace StatePath {

QByteArray fromText(const QString &path)
{
    return QFile::encodeName(path);
}

QString toText(const QByteArray &nativePath)
{
    return QFile::decodeName(nativePath);
}

} // namespace StatePath
