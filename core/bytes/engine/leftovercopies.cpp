/*
 * Turns a state's name into the names of its hidden copies. copyName() wraps the mark from
 * stateMark() in dots, a slot number and an ending, so the mark itself must hold no dot.
 */
#include "leftovercopies.h"

#include <QCryptographicHash>
#include <QList>

namespace LeftoverCopies {
namespace {

constexpr qsizetype LongestMark = 200;
// Where a long name's mark is cut, leaving room for its digest.
constexpr qsizetype LongMarkHead = 160;

bool continuesACharacter(char c)
{
    return (quint8(c) & 0xC0) == 0x80;
}

// For example, "zoo-1.zst" becomes "%zoo%m1-zst".
void appendMarked(QByteArray &mark, char c, bool first)
{
    if (c == '.')
        mark += '-';
    else if (c == '-')
        mark += "%m";
    else if (c == '%')
        mark += "%%";
    else if (first && (c == 'z' || c == 'Z'))
        mark += '%' + QByteArray(1, c);
    else
        mark += c;
}

} // namespace

QByteArray stateMark(QByteArrayView stateName)
{
    QByteArray mark;
    for (qsizetype i = 0; i < stateName.size(); ++i)
        appendMarked(mark, stateName[i], i == 0);
    if (mark.size() <= LongestMark)
        return mark;
    // Cut where a character and its escape begin, so that the head stays whole UTF-8.
    QByteArray head;
    for (qsizetype i = 0; i < stateName.size(); ++i) {
        if (head.size() >= LongMarkHead && !continuesACharacter(stateName[i]))
            break;
        appendMarked(head, stateName[i], i == 0);
    }
    const QByteArray digest =
        QCryptographicHash::hash(stateName, QCryptographicHash::Sha256).toHex().left(32);
    // The head ends at 163 bytes at most for UTF-8 names, so the mark stays within 197. Read from
    // the left, no escape is a "%" before an "h", so a cut mark can't equal a whole one.
    return head + "%h" + digest;
}

QByteArray windowsName(const QString &stateName)
{
    QString folded;
    for (const uint c : stateName.toUcs4()) {
        // Upper case first joins letters that share a capital: both "ς" and "σ" end as "σ".
        const char32_t one = QChar::toLower(QChar::toUpper(c));
        folded += QString::fromUcs4(&one, 1);
    }
    return folded.toUtf8();
}

QByteArray copyName(QByteArrayView stateName, int slot, QByteArrayView ending)
{
    return '.' + stateMark(stateName) + '.' + QByteArray::number(slot) + ending.toByteArray();
}

} // namespace LeftoverCopies
