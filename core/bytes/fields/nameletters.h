#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QtGlobal>

// Puts a text into the character set of names, Latin-1, so that a name keeps its letters
// where the set has a near one: a letter with a mark that the set lacks keeps its base letter
// and the marks that the set has (ş becomes s, ḉ becomes ç, ễ becomes ê), and a few letters
// with no decomposition take the letter that they are written as without the set (ı becomes
// i, ł becomes l, đ becomes d, ő becomes ö). Each character becomes one character or none:
// a name is a fixed-width field, and a letter that turned into two would push the name's last
// letter out of a full box. So two-letter ligatures (œ, ĳ, ﬁ) have no near letter; neither
// have scripts other than the Latin one.
namespace NameLetters {

struct Kept
{
    QString text;        // every character in Latin-1
    qsizetype cursor;    // where the cursor stood in the text given, moved with the text
    QStringList refused; // the characters with no near letter in Latin-1, each once
};

Kept nearest(QStringView text, qsizetype cursor = 0);

} // namespace NameLetters
