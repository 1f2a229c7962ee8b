#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

// Finds a member by what the player types on the strip, as Qt's item views do
// (QAbstractItemView::keyboardSearch): keys typed within QApplication's keyboard input
// interval of each other make one search.
class MemberSearch
{
public:
    // The member, from 1, that the search leads to once `typed` is added, starting from
    // `current`; 0 for none. Letters find the next member whose name begins with all that
    // was typed, ignoring case; the same letter typed again moves on to the next such member.
    // Digits select the member of that number.
    int find(const QString &typed, int current, const QStringList &names);

private:
    int findByName(int current, const QStringList &names) const;
    int findByNumber(const QString &typed, int count);

    QString m_typed;
    QElapsedTimer m_sinceLastKey;
};
