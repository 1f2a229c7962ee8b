#include "filechooser.h"

#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt sizes the detail view's Size, Type and Date columns for short samples of its own, which
// a type's name or a date outgrows, the more so where fonts are drawn at a higher scale. Here
// each column takes at least the width of what it shows, and the dialog widens with them as
// far as its screen allows. No column ever narrows: Qt keeps the widths that the player drags
// them to in its settings, for the next time.
void fitColumns(QFileDialog &dialog, QTreeView &view)
{
    QHeaderView *header = view.header();
    for (int column = 1; column < header->count(); ++column) {
        if (header->isSectionHidden(column))
            continue;
        const int shown = header->sectionSize(column);
        view.resizeColumnToContents(column);
        if (header->sectionSize(column) < shown)
            header->resizeSection(column, shown);
    }
    const int missing = header->length() - view.viewport()->width();
    if (missing <= 0)
        return;
    int width = dialog.width() + missing;
    if (const QScreen *screen = dialog.screen())
        width = std::min(width, screen->availableGeometry().width());
    if (width > dialog.width())
        dialog.resize(width, dialog.height());
}

} // namespace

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
    dialog.setWindowTitle(QFileDialog::tr("Load a Save State"));
    dialog.setNameFilter(QFileDialog::tr("Zsnes States (*.zs*)"));
    if (!lastChosen.isEmpty())
        dialog.selectFile(lastChosen);

    // The rows come from a thread of the dialog's model, a few at a time; the columns are
    // fitted once the view has laid out each batch.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    if (!view || !view->model())
        return;
    const auto fit = [&dialog, view] {
        fitColumns(dialog, *view);
    };
    QObject::connect(view->model(), &QAbstractItemModel::rowsInserted, &dialog, fit,
                     Qt::QueuedConnection);
    QObject::connect(view->model(), &QAbstractItemModel::layoutChanged, &dialog, fit,
                     Qt::QueuedConnection);
}
