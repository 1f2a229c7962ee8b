#include "discardword.h"

#include <QCoreApplication>

namespace DiscardWord {

// As GNOME's and KDE's programs ask before unsaved work goes.
QString text()
{
    return QCoreApplication::translate("DiscardWord", "&Discard");
}

} // namespace DiscardWord
