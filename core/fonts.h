#pragma once

#include <QFont>

// The editors' fonts. Each names its classic face first and a free stand-in with the same
// metrics or look after it, for systems that lack the classic one.
namespace Fonts {

QFont arial(qreal points, bool bold = false);
// Heavy, condensed display face of the About box.
QFont display(qreal points);
// Fixed-pitch, bitmap-style face of the attribute boxes.
QFont terminal();

} // namespace Fonts
