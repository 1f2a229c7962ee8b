#include "discardword.h"

#include <QCoreApplication>

namespace DiscardWord {

// As Windows' own programs ask before unsaved work goes.
QString text()
{
    return QCoreApplication::translate("DiscardWord", "Do&n't Save");
}

} // namespace DiscardWord
