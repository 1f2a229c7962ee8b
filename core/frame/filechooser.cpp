#include "filechooser.h"

#include <QFileDialog>

std::optional<QString> DialogFileChooser::chooseStateFile(QWidget *parent,
                                                          const QString &lastChosen)
{
    QFileDialog dialog(parent);
    dialog.setObjectName(QStringLiteral("OSdlg"));
    prepare(dialog, lastChosen);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().constFirst();
}

void DialogFileChooser::prepare(QFileDialog &dialog, const QString &lastChosen)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(QFileDialog::tr("Zsnes States (*.zs*)"));
    if (!lastChosen.isEmpty())
        dialog.selectFile(lastChosen);
}
