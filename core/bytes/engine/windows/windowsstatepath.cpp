#include "statepath.h"

// UTF-8, which holds every UTF-16 name whole.
namespace StatePath {

QByteArray fromText(const QString &path)
{
    return path.toUtf8();
}

QString toText(const QByteArray &nativePath)
{
    return QString::fromUtf8(nativePath);
}

} // namespace StatePath
