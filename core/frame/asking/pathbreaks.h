#pragma once

#include <QString>
#include <QStringView>

// How a message lays out the paths that it quotes: a line may end inside a path only right
// after one of its separators, so that "C:" never stands alone at a line's end and a folder's
// name is never split. The characters that do it take no room and are not seen, and its
// spaces are ones that do not break.
namespace PathBreaks {

constexpr QChar WordJoiner = u'\u2060';
constexpr QChar BreakHere = u'\u200B';
constexpr QChar NoBreakSpace = u'\u00A0';

// The path with a break after each separator, and none elsewhere.
QString breakingAtSeparators(QStringView path);

// The message with each path that it quotes (“…”) broken so.
QString laidOut(const QString &text);

} // namespace PathBreaks
