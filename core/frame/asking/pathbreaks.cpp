#include "pathbreaks.h"

#include <QTextBoundaryFinder>

namespace PathBreaks {
namespace {

bool isSeparator(QChar c)
{
    return c == u'\\' || c == u'/';
}

} // namespace

QString breakingAtSeparators(QStringView path)
{
    // Where the line-breaking rules would let a line end inside the path, a word joiner stops
    // them, and a space is one that does not break (Qt's layout ends a line at any other
    // space, joined or not); after a separator a zero-width space lets a line end where the
    // rules would not.
    QString shown;
    shown.reserve(path.size() * 2);
    QTextBoundaryFinder breaks(QTextBoundaryFinder::Line, path.toString());
    for (qsizetype i = 0; i < path.size(); ++i) {
        shown.append(path.at(i) == u' ' ? NoBreakSpace : path.at(i));
        if (i + 1 == path.size())
            break;
        if (isSeparator(path.at(i))) {
            if (!isSeparator(path.at(i + 1)))
                shown.append(BreakHere);
            continue;
        }
        breaks.setPosition(int(i + 1));
        if (breaks.isAtBoundary())
            shown.append(WordJoiner);
    }
    return shown;
}

QString laidOut(const QString &text)
{
    QString shown;
    shown.reserve(text.size() + 16);
    qsizetype from = 0;
    while (from < text.size()) {
        const qsizetype open = text.indexOf(u'\u201c', from);
        const qsizetype close = open < 0 ? -1 : text.indexOf(u'\u201d', open + 1);
        if (close < 0) {
            shown.append(QStringView(text).sliced(from));
            break;
        }
        shown.append(QStringView(text).sliced(from, open + 1 - from));
        shown.append(breakingAtSeparators(QStringView(text).sliced(open + 1, close - open - 1)));
        from = close;
    }
    return shown;
}

} // namespace PathBreaks
