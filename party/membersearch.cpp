#include "membersearch.h"

#include <QApplication>

#include <algorithm>

int MemberSearch::find(const QString &typed, int current, const QStringList &names)
{
    if (!m_sinceLastKey.isValid() ||
        m_sinceLastKey.elapsed() > QApplication::keyboardInputInterval())
        m_typed.clear();
    m_sinceLastKey.start();
    const bool digits =
        std::all_of(typed.begin(), typed.end(), [](QChar c) { return c.isDigit(); });
    const bool typingDigits = !m_typed.isEmpty() && m_typed.front().isDigit();
    if (digits != typingDigits)
        m_typed.clear(); // a name and a number are two searches
    if (digits)
        return findByNumber(typed, static_cast<int>(names.size()));
    m_typed += typed;
    return findByName(current, names);
}

int MemberSearch::findByNumber(const QString &typed, int count)
{
    m_typed += typed;
    int number = m_typed.toInt();
    if (number > count) { // a new number begins with this digit
        m_typed = typed;
        number = m_typed.toInt();
    }
    return number >= 1 && number <= count ? number : 0;
}

int MemberSearch::findByName(int current, const QStringList &names) const
{
    const int count = static_cast<int>(names.size());
    // "sss" steps through the members whose names begin with "s", as it does in a list.
    const bool sameKey = m_typed.size() > 1 && m_typed.count(m_typed.front()) == m_typed.size();
    const QString wanted = sameKey ? QString(m_typed.front()) : m_typed;
    // A new search and a repeated key look beyond the current member; a longer search may
    // still match it.
    const int first = m_typed.size() == 1 || sameKey ? 1 : 0;
    for (int step = first; step < count + first; ++step) {
        const int member = (current - 1 + step) % count + 1;
        if (names.at(member - 1).startsWith(wanted, Qt::CaseInsensitive))
            return member;
    }
    return 0;
}
