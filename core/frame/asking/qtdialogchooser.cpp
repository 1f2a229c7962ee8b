#include "filechooser.h"

#include <QFileDialog>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// Qt's dialog writes its history, folder and column widths to Qt's settings shared by every
// Qt program of the user each time it closes. This program's Qt settings live in a folder of
// its own instead, which goes when the program ends: the dialog remembers within a run, and
// neither this program's traces nor another program's values stay behind or change.
void keepQtSettingsToThisRun()
{
    static QTemporaryDir place;
    // Where no folder can be made, a path below a file that is not a folder takes no writes.
    const QString path = place.isValid() ? place.path() : QStringLiteral("/dev/null/settings");
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, path);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, path);
}

} // namespace

std::optional<QString> DialogFileChooser::chooseStateFile(QWidget *parent,
                                                          const QString &lastChosen)
{
    keepQtSettingsToThisRun();
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OSdlg"));
    prepare(dialog, lastChosen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}
