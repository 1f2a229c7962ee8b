#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QList>
#include <QRect>
#include <QString>

#include <optional>
#include <utility>

class QPainter;

// Draws the strip's captions. Captions are numbers, so their glyphs are laid out once per
// font and put together for each tab, rather than 120 texts shaped anew.
class TabFigures
{
public:
    // Each caption centred in its box, all figures in one glyph run; a caption that is not
    // all digits is drawn as plain text.
    void draw(QPainter &painter, const QFont &font,
              const QList<std::pair<QRect, QString>> &captions);

private:
    struct Digits
    {
        QGlyphRun run; // "0123456789", in the tab font
        QList<qreal> advances;
        qreal ascent = 0;
        qreal descent = 0;
    };
    static Digits digitsFor(const QFont &font);

    Digits m_digits;
    // Empty until the first draw: a default QFont equals the application's font, which is
    // the strip's too, so comparing with one would never lay the digits out.
    std::optional<QFont> m_font;
};
