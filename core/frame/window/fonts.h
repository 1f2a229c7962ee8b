#pragma once

#include <QFont>

// The editors' fonts. Each names its classic face first and a free stand-in with the same
// metrics or look after it, for systems that lack the classic one.
namespace Fonts {

QFont arial(qreal points, bool bold = false);
// Heavy, condensed display face of the About box.
QFont display(qreal points);
// Fixed-pitch, terminal-style face of the attribute boxes. Unlike the others it skips the
// classic face, a bitmap font, for an outline one that stays sharp at every screen scale.
QFont terminal();

} // namespace Fonts
