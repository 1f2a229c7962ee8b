#include "stripkeys.h"

#include <QApplication>
#include <QKeyEvent>

#include <algorithm>

std::optional<int> StripKeys::target(const QKeyEvent &event, int current, const QStringList &names,
                                     int columns)
{
    if (const std::optional<int> moved =
            moveTarget(event.key(), current, static_cast<int>(names.size()), columns))
        return moved;
    const QString typed = event.text();
    if (typed.isEmpty() || !typed.front().isPrint() ||
        (event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)))
        return std::nullopt;
    return search(typed, current, names);
}

std::optional<int> StripKeys::moveTarget(int key, int current, int count, int columns)
{
    switch (key) {
    case Qt::Key_Left:
        return std::max(current - 1, 1);
    case Qt::Key_Right:
        return std::min(current + 1, count);
    case Qt::Key_Up:
        return current > columns ? current - columns : 1;
    case Qt::Key_Down:
        return current + columns <= count ? current + columns : count;
    case Qt::Key_Home:
        return 1;
    case Qt::Key_End:
        return count;
    case Qt::Key_PageUp: // the first row, in the same column
        return (current - 1) % columns + 1;
    case Qt::Key_PageDown: { // the last row that has a tab in this column
        int tab = current;
        while (tab + columns <= count)
            tab += columns;
        return tab;
    }
    default:
        return std::nullopt;
    }
}

int StripKeys::search(const QString &typed, int current, const QStringList &names)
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

int StripKeys::findByNumber(const QString &typed, int count)
{
    m_typed += typed;
    int number = m_typed.toInt();
    if (number > count) { // a new number begins with this digit
        m_typed = typed;
        number = m_typed.toInt();
    }
    return number >= 1 && number <= count ? number : 0;
}

int StripKeys::findByName(int current, const QStringList &names) const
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
