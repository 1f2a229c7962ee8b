#include "filechooser.h"

#include <QCoreApplication>
#include <QFileDialog>
#include <QHeaderView>
#include <QScreen>
#include <QTreeView>

#include <algorithm>

namespace {

// Qt sizes the detail view's Size, Type and Date columns for short samples of its own, which
// a type's name or a date outgrows, the more so where fonts are drawn at a higher scale. Here
// each column takes at least the width of what it shows, and the dialog widens with them as
// far as its screen allows. No column ever narrows: within a run Qt keeps the widths that the
// player drags them to, for the next time.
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

// The texts keep QFileDialog's context, so that a translation of Qt's dialog finds them on
// every system.
QString DialogFileChooser::title()
{
    return QCoreApplication::translate("QFileDialog", "Load a Save State");
}

QString DialogFileChooser::filterName()
{
    return QCoreApplication::translate("QFileDialog", "Zsnes States (*.zs*)");
}

QString DialogFileChooser::filterPattern()
{
    return QStringLiteral("*.zs*");
}

void DialogFileChooser::prepare(QFileDialog &dialog, const QString &lastChosen)
{
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setWindowTitle(title());
    dialog.setNameFilter(filterName());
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
