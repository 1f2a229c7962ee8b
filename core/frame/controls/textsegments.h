#pragma once

#include <QAccessible>
#include <QString>

// The pieces of a one-line text that accessibility tools ask for by offset: the character,
// word, sentence or line at an offset, and the ones before and after it. Each answer is found
// in steps bounded by the text's length, at every offset from 0 to the length.
namespace TextSegments {

struct Segment
{
    int start = -1;
    int end = -1;
    bool operator==(const Segment &) const = default;
};

// The piece that holds `offset`. At the length, past the last character, that is the empty
// piece there, but for a line, which is the whole text; an offset outside 0..length has none,
// (-1, -1).
Segment at(const QString &text, int offset, QAccessible::TextBoundaryType boundary);
// The piece that ends where the one at `offset` begins, or none before the first.
Segment before(const QString &text, int offset, QAccessible::TextBoundaryType boundary);
// The piece that begins where the one at `offset` ends, or the empty piece at the length
// after the last.
Segment after(const QString &text, int offset, QAccessible::TextBoundaryType boundary);

// Answers a query of QAccessibleTextInterface from one of the three above: sets the
// offsets and returns the piece's text.
QString answer(const QString &text, Segment segment, int *startOffset, int *endOffset);

} // namespace TextSegments
