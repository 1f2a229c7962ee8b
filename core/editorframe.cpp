/*
 * Builds a fixed-size main window with its menus and runs the load and save commands, leaving the
 * file work itself to loadState() and saveState(). A load asks the chooser for a path, and that
 * path becomes the current file, which a save writes to, once the load has not failed. Failures of
 * either command go to the message sink with the outcome's reason. The window is positioned once,
 * at its first show.
 */
#include "editorframe.h"

#include "aboutbox.h"
#include "appicon.h"
#include "filechooser.h"
#include "fonts.h"
#include "messagesink.h"
#include "twips.h"
#include "waitcursor.h"
#include "windowplacement.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>

namespace {

FileChooser *defaultChooser()
{
    // Built on the first call and kept until the program ends, so frames without a chooser of
    // their own share it and none deletes it.
    static DialogFileChooser chooser;
    return &chooser;
}

MessageSink *defaultMessages()
{
    static BoxMessageSink sink;
    return &sink;
}

} // namespace

EditorFrame::EditorFrame(const FrameSetup &setup, QWidget *parent)
    : QMainWindow(parent), m_setup(setup)
{
    // The defaults fill the frame's own copy of the setup, so the commands can use both pointers
    // without a null check.
    if (!m_setup.chooser)
        m_setup.chooser = defaultChooser();
    if (!m_setup.messages)
        m_setup.messages = defaultMessages();

    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(m_setup.caption);
    setWindowIcon(AppIcon::icon(m_setup.accent));
    // CustomizeWindowHint turns off the default title bar hints, so each wanted one is named here.
    // Maximize is masked out last, in case the incoming flags had it.
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);
    // The application's font too, not only the window's: a new text box lays out its empty
    // text in the application's font before it takes its own, and a font that no control
    // shows would cost a font load before the window first shows.
    QApplication::setFont(Fonts::arial(8.25));
    setFont(QApplication::font());

    m_client = new QWidget(this);
    m_client->setFixedSize(twips(m_setup.clientTwips.width()), twips(m_setup.clientTwips.height()));
    setCentralWidget(m_client);
    createMenus();
    // Holds the window at its layout's size hint, which follows the fixed client area and the menu
    // bar, so the user cannot resize it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

void EditorFrame::createMenus()
{
    QMenu *file = menuBar()->addMenu(tr("&File"));
    file->setObjectName(QStringLiteral("mnuFile"));

    QAction *load = file->addAction(tr("&Load"), this, &EditorFrame::loadCommand);
    load->setObjectName(QStringLiteral("mnuFileLoad"));
    load->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));

    m_saveAction = file->addAction(tr("&Save"), this, &EditorFrame::saveCommand);
    m_saveAction->setObjectName(QStringLiteral("mnuFileSave"));
    m_saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));

    file->addSeparator()->setObjectName(QStringLiteral("mnuFileSep2"));

    QAction *exit = file->addAction(tr("&Exit"), this, &QWidget::close);
    exit->setObjectName(QStringLiteral("mnuFileExit"));

    QAction *about = menuBar()->addAction(tr("&About"), this, &EditorFrame::aboutCommand);
    about->setObjectName(QStringLiteral("mnuFileAbout"));
}

void EditorFrame::loadCommand()
{
    const std::optional<QString> chosen = m_setup.chooser->chooseStateFile(this, m_lastChosen);
    // A cancelled dialog and an empty path both end here, before anything is changed.
    if (!chosen || chosen->isEmpty())
        return;
    // Remembered before the load is tried, so the next dialog is given this path even if the load
    // fails; m_currentFile waits for success.
    m_lastChosen = *chosen;

    // The lambda's scope ends the wait cursor before an error box can open.
    const FileOutcome outcome = [&] {
        const WaitCursor wait;
        return loadState(*chosen);
    }();
    if (outcome.isFailed()) {
        reportFailure(tr("Load failed"),
                      tr("Could not load \u201c%1\u201d.").arg(QDir::toNativeSeparators(*chosen)),
                      outcome);
        return;
    }
    m_currentFile = *chosen;
    afterLoad();
}

void EditorFrame::saveCommand()
{
    // A disabled action blocks the menu and the shortcut, but not a direct call to this slot.
    if (!m_saveAction->isEnabled())
        return;
    const FileOutcome outcome = [&] {
        // Before any load there is no file, and nothing to wait for.
        const WaitCursor wait(!m_currentFile.isEmpty());
        return saveState(m_currentFile);
    }();
    if (outcome.isFailed()) {
        reportFailure(tr("Save failed"),
                      tr("Could not save \u201c%1\u201d. Your changes are still here, so you "
                         "can save again.")
                          .arg(QDir::toNativeSeparators(m_currentFile)),
                      outcome);
    }
}

void EditorFrame::aboutCommand()
{
    AboutBox about(m_setup.accent, m_setup.seriesNumber, this);
    about.exec();
}

void EditorFrame::reportFailure(const QString &title, const QString &text,
                                const FileOutcome &outcome)
{
    m_setup.messages->showError(this, title, text + QStringLiteral("\n\n") + outcome.reason());
}

void EditorFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // Show events come again whenever a hidden window is shown, and placing it again would undo a
    // move by the user.
    if (m_placed)
        return;
    m_placed = true;
    WindowPlacement::centreOnFrame(this, [this] {
        const QScreen *where = screen();
        // screen() is checked for null; the window's own frame then stands in for the screen's
        // free area.
        return where ? where->availableGeometry() : frameGeometry();
    });
}
