/*
 * Builds fonts from ordered lists of families, with one helper setting the families, size and
 * weight.
 */
#include "fonts.h"

#include <QStringList>

namespace Fonts {
namespace {

QFont font(const QStringList &families, qreal points, bool bold)
{
    // The list must not be empty, since first() needs an element.
    QFont result(families.first());
    result.setFamilies(families);
    result.setPointSizeF(points);
    result.setBold(bold);
    return result;
}

} // namespace

QFont arial(qreal points, bool bold)
{
    return font({QStringLiteral("Arial"), QStringLiteral("Liberation Sans")}, points, bold);
}

QFont display(qreal points)
{
    return font({QStringLiteral("Haettenschweiler"), QStringLiteral("Liberation Sans Narrow"),
                 QStringLiteral("Arial Narrow")},
                points, true);
}

QFont terminal()
{
    QFont result = font({QStringLiteral("Terminal"), QStringLiteral("Terminus"),
                         QStringLiteral("DejaVu Sans Mono"), QStringLiteral("Monospace")},
                        9, true);
    // The hint steers Qt's choice where none of the families is installed, and NoAntialias asks
    // for hard glyph edges.
    result.setStyleHint(QFont::TypeWriter, QFont::NoAntialias);
    result.setFixedPitch(true);
    return result;
}

} // namespace Fonts
