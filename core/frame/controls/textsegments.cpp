#include "textsegments.h"

#include <QList>
#include <QTextBoundaryFinder>

namespace TextSegments {

namespace {

// Where the pieces of that kind begin and end, 0 and the length among them, in order. A word
// runs from a start of a word to its end, and what lies between two words is one piece.
QList<int> edges(const QString &text, QAccessible::TextBoundaryType boundary)
{
    const int length = static_cast<int>(text.size());
    QList<int> found{0};
    QTextBoundaryFinder::BoundaryType kind = QTextBoundaryFinder::Grapheme;
    switch (boundary) {
    case QAccessible::CharBoundary:
        kind = QTextBoundaryFinder::Grapheme;
        break;
    case QAccessible::WordBoundary:
        kind = QTextBoundaryFinder::Word;
        break;
    case QAccessible::SentenceBoundary:
        kind = QTextBoundaryFinder::Sentence;
        break;
    default: // a line, a paragraph or the whole: a box holds one line
        if (length > 0)
            found.append(length);
        return found;
    }
    QTextBoundaryFinder finder(kind, text);
    // Each step moves the finder on by at least one position, so the walk ends at the length.
    for (qsizetype at = finder.toNextBoundary(); at > 0 && at <= length;
         at = finder.toNextBoundary()) {
        const bool edge = kind != QTextBoundaryFinder::Word ||
                          (finder.boundaryReasons() &
                           (QTextBoundaryFinder::StartOfItem | QTextBoundaryFinder::EndOfItem));
        if (edge || at == length)
            found.append(static_cast<int>(at));
    }
    if (found.last() != length)
        found.append(length);
    return found;
}

// The index in `edges` of the piece that holds offset, or edges.size() - 1 for the empty
// piece at the length.
qsizetype pieceAt(const QList<int> &edges, int offset)
{
    qsizetype piece = 0;
    while (piece + 1 < edges.size() && edges.at(piece + 1) <= offset)
        ++piece;
    return piece;
}

bool inside(const QString &text, int offset)
{
    return offset >= 0 && offset <= text.size();
}

Segment piece(const QList<int> &edges, qsizetype index)
{
    if (index < 0)
        return {};
    if (index + 1 >= edges.size())
        return {edges.last(), edges.last()};
    return {edges.at(index), edges.at(index + 1)};
}

bool wholeLine(QAccessible::TextBoundaryType boundary)
{
    return boundary == QAccessible::LineBoundary || boundary == QAccessible::ParagraphBoundary ||
           boundary == QAccessible::NoBoundary;
}

} // namespace

Segment at(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    if (!inside(text, offset))
        return {};
    if (wholeLine(boundary))
        return {0, static_cast<int>(text.size())};
    const QList<int> found = edges(text, boundary);
    return piece(found, pieceAt(found, offset));
}

Segment before(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    if (!inside(text, offset) || wholeLine(boundary))
        return {};
    const QList<int> found = edges(text, boundary);
    return piece(found, pieceAt(found, offset) - 1);
}

Segment after(const QString &text, int offset, QAccessible::TextBoundaryType boundary)
{
    if (!inside(text, offset))
        return {};
    const int length = static_cast<int>(text.size());
    if (wholeLine(boundary))
        return {length, length};
    const QList<int> found = edges(text, boundary);
    return piece(found, pieceAt(found, offset) + 1);
}

QString answer(const QString &text, Segment segment, int *startOffset, int *endOffset)
{
    *startOffset = segment.start;
    *endOffset = segment.end;
    if (segment.start < 0)
        return {};
    return text.mid(segment.start, segment.end - segment.start);
}

} // namespace TextSegments
