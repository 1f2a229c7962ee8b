#include "fonts.h"

#include "framesystem.h"

#include <QFontDatabase>
#include <QStringList>

#include <algorithm>

namespace Fonts {
namespace {

// Names the first family that is installed, looked up in the list of installed families:
// asking for a missing family by name sets off a search of every fallback at start-up.
QFont font(const QStringList &families, qreal points, bool bold)
{
    static const QStringList installed = [] {
        // Where the system lacks a face, the programs carry it.
        FrameSystem::addCarriedFonts();
        return QFontDatabase::families();
    }();
    const auto chosen = std::find_if(families.begin(), families.end(), [](const QString &f) {
        return installed.contains(f, Qt::CaseInsensitive);
    });
    QFont result(chosen != families.end() ? *chosen : families.first());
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
    // Haettenschweiler and Arial Narrow come with Office, not with Windows; Impact, heavy and
    // condensed too, comes with every Windows.
    return font({QStringLiteral("Haettenschweiler"), QStringLiteral("Liberation Sans Narrow"),
                 QStringLiteral("Arial Narrow"), QStringLiteral("Impact")},
                points, true);
}

QFont terminal()
{
    // The classic terminal faces are bitmap fonts, which keep their pixel size on a scaled
    // screen. This build of Terminus carries outlines and, at the usual sizes, the same
    // hand-set pixels as the bitmap one, so it looks the same at 1x and stays sharp at any
    // scale. The others are outline faces with fixed pitch.
    QFont result = font({QStringLiteral("Terminus (TTF)"), QStringLiteral("DejaVu Sans Mono"),
                         QStringLiteral("Liberation Mono"), QStringLiteral("Monospace")},
                        9, true);
    result.setStyleHint(QFont::TypeWriter, QFont::NoAntialias);
    result.setFixedPitch(true);
    return result;
}

} // namespace Fonts
