#pragma once

#include <QElapsedTimer>
#include <QString>
#include <QStringList>

#include <optional>

class QKeyEvent;

// What a key does on the member strip. The arrows, Home, End and the page keys move among the
// tabs, laid out in rows; a printable key searches, as Qt's item views do
// (QAbstractItemView::keyboardSearch): keys typed within QApplication's keyboard input
// interval of each other make one search.
class StripKeys
{
public:
    // The tab, from 1, that the key leads to from `current`: 0 where a search finds none, and
    // nothing where the strip has no use for the key. `names` are what a search looks in.
    std::optional<int> target(const QKeyEvent &event, int current, const QStringList &names,
                              int columns);

private:
    static std::optional<int> moveTarget(int key, int current, int count, int columns);
    // Letters find the next member whose name begins with all that was typed, ignoring case;
    // the same letter typed again moves on to the next such member. Digits select the member
    // of that number.
    int search(const QString &typed, int current, const QStringList &names);
    int findByName(int current, const QStringList &names) const;
    int findByNumber(const QString &typed, int count);

    QString m_typed;
    QElapsedTimer m_sinceLastKey;
};
