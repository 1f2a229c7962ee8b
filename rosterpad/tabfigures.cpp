/*
 * Draws centred captions, reusing one shaping of the ten digits for as long as the font stays the
 * same. A caption made only of 0 to 9 is assembled from the stored glyph indexes and advances, and
 * the glyphs of all such captions go out in one call at the end. Other captions are drawn at once
 * as text.
 */
#include "tabfigures.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

TabFigures::Digits TabFigures::digitsFor(const QFont &font)
{
    const QString text = QStringLiteral("0123456789");
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Digits digits;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    // The lookup by digit needs one run with one glyph per character; otherwise the empty advances
    // returned here make draw() fall back to plain text.
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != text.size())
        return digits;
    digits.run = runs.first();
    // Whole pixels, as figures stand on a classic tab, so that each digit always lands alike
    // and its drawn image can be reused.
    const QFontMetricsF metrics(font);
    for (QChar c : text)
        digits.advances.append(std::round(metrics.horizontalAdvance(c)));
    digits.ascent = metrics.ascent();
    digits.descent = metrics.descent();
    return digits;
}

void TabFigures::draw(QPainter &painter, const QFont &font,
                      const QList<std::pair<QRect, QString>> &captions)
{
    if (m_font != font) { // also true while there is none
        m_font = font;
        m_digits = digitsFor(font);
    }
    const Digits &digits = m_digits;
    QList<quint32> glyphs;
    QList<QPointF> positions;
    for (const auto &[shape, caption] : captions) {
        const bool allDigits =
            !caption.isEmpty() && std::all_of(caption.begin(), caption.end(),
                                              [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (digits.advances.isEmpty() || !allDigits) {
            painter.drawText(shape, Qt::AlignCenter, caption);
            continue;
        }
        qreal width = 0;
        for (QChar c : caption)
            width += digits.advances.at(c.unicode() - u'0');
        qreal x = std::round(shape.left() + (shape.width() - width) / 2);
        // Centres the height from ascent to descent: a box 20 high at top 0, with ascent 11 and
        // descent 3, has its baseline at (20 + 11 - 3) / 2 = 14.
        const qreal baseline = shape.top() + (shape.height() + digits.ascent - digits.descent) / 2;
        for (QChar c : caption) {
            const int digit = c.unicode() - u'0';
            glyphs.append(digits.run.glyphIndexes().at(digit));
            positions.append(QPointF(x, baseline));
            x += digits.advances.at(digit);
        }
    }
    if (glyphs.isEmpty())
        return;
    QGlyphRun run = digits.run;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    painter.drawGlyphRun(QPointF(0, 0), run);
}
