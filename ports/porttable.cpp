#include "porttable.h"

using namespace FieldKinds;

PortRecord PortRecord::fromBytes(QByteArrayView bytes)
{
    PortRecord r;
    readBytes(bytes, 0, r.Name);
    readBytes(bytes, 13, r.Gap1);
    r.Found = readByte(bytes, 17);
    readBytes(bytes, 18, r.Gap2);
    return r;
}

QByteArray PortRecord::toBytes() const
{
    QByteArray bytes(Size, '\0');
    writeBytes(bytes, 0, Name);
    writeBytes(bytes, 13, Gap1);
    writeByte(bytes, 17, Found);
    writeBytes(bytes, 18, Gap2);
    return bytes;
}

bool PortRecord::showsAsSame(const PortRecord &other) const
{
    return shownText(Name) == shownText(other.Name) && Found == other.Found && Gap1 == other.Gap1 &&
           Gap2 == other.Gap2;
}
