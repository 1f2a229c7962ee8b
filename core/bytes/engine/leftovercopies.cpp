#include "leftovercopies.h"

#include <algorithm>

namespace LeftoverCopies {
namespace {

constexpr qsizetype RandomDigits = 6;
constexpr char Ending[] = ".tmp";
constexpr qsizetype EndingSize = sizeof Ending - 1;

// Short enough that the whole name stays within the 255 bytes of one name.
QByteArray baseOf(QByteArrayView stateName)
{
    QByteArray base = stateName.first(std::min<qsizetype>(stateName.size(), 200)).toByteArray();
    base.replace('.', '-');
    if (base.toLower().startsWith("zs"))
        base.prepend('-');
    return base;
}

bool isLowerHex(char c)
{
    return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
}

} // namespace

QByteArray copyName(QByteArrayView stateName, quint32 random)
{
    return '.' + baseOf(stateName) + '.' +
           QByteArray::number(random & 0xFFFFFF, 16).rightJustified(RandomDigits, '0') + Ending;
}

bool isCopyOf(QByteArrayView entry, QByteArrayView stateName)
{
    const QByteArray head = '.' + baseOf(stateName) + '.';
    if (entry.size() != head.size() + RandomDigits + EndingSize || !entry.startsWith(head) ||
        !entry.endsWith(Ending))
        return false;
    for (const char c : entry.sliced(head.size(), RandomDigits))
        if (!isLowerHex(c))
            return false;
    return true;
}

} // namespace LeftoverCopies
