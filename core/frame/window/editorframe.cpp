#include "editorframe.h"

#include "aboutbox.h"
#include "announcement.h"
#include "appicon.h"
#include "chosenname.h"
#include "filechooser.h"
#include "fixedclient.h"
#include "fonts.h"
#include "messagesink.h"
#include "outcomewords.h"
#include "statefile.h"
#include "statepath.h"
#include "stateprimitives.h"
#include "twips.h"
#include "unsavededits.h"
#include "virtualstoreoffer.h"
#include "waitcursor.h"
#include "windowplacement.h"

#include <QAction>
#include <QCloseEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QWindow>

namespace {

FileChooser *defaultChooser()
{
    static DialogFileChooser chooser;
    return &chooser;
}

MessageSink *defaultMessages()
{
    static BoxMessageSink sink;
    return &sink;
}

} // namespace

EditorFrame::EditorFrame(StateDocument &document, const FrameSetup &setup, QWidget *parent)
    : QMainWindow(parent), m_document(document), m_setup(setup)
{
    if (!m_setup.chooser)
        m_setup.chooser = defaultChooser();
    if (!m_setup.messages)
        m_setup.messages = defaultMessages();

    setObjectName(QStringLiteral("frmEditor"));
    setWindowTitle(m_setup.caption);
    setWindowFlags((windowFlags() | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                    Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                    Qt::WindowCloseButtonHint) &
                   ~Qt::WindowMaximizeButtonHint);

    m_client = new QWidget(this);
    m_client->setFixedSize(twips(m_setup.clientTwips.width()), twips(m_setup.clientTwips.height()));
    setCentralWidget(m_client);
    createMenus();
    layout()->setSizeConstraint(FixedClient::windowSizeMayBeFixed() ? QLayout::SetFixedSize
                                                                    : QLayout::SetMinimumSize);
    FixedClient::keepCentred(m_client, [this] {
        QRect area = rect();
        if (const QWidget *menu = menuWidget())
            area.setTop(menu->geometry().bottom() + 1);
        return area;
    });
    // The boxes leave drops to the window, so that a drag over any control comes here.
    setAcceptDrops(true);
    m_unsaved =
        new UnsavedEdits(this, m_setup.messages,
                         {[this] { return !m_currentFile.isEmpty() && m_document.holdsEdits(); },
                          [this] { return saveCommand(); },
                          [this] {
                              return QDir::toNativeSeparators(currentFile());
                          }});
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

    // F10 opens the first menu, as in GNOME and KDE programs.
    auto *menuKey = new QShortcut(QKeySequence(Qt::Key_F10), this);
    connect(menuKey, &QShortcut::activated, this,
            [this, file] { menuBar()->setActiveAction(file->menuAction()); });
}

void EditorFrame::loadCommand()
{
    const std::optional<QString> chosen = m_setup.chooser->chooseStateFile(this, m_lastChosen);
    if (!chosen || chosen->isEmpty())
        return;
    openState(*chosen);
}

bool EditorFrame::openState(const QString &path)
{
    if (!ChosenName::namesOneFile(path)) {
        m_lastChosen = path;
        tell(OutcomeWords::nameNotKept(QDir::toNativeSeparators(path)));
        return false;
    }
    return openNativeState(StatePath::fromText(path));
}

bool EditorFrame::openNativeState(const QByteArray &chosenPath)
{
    // No name chooses no file: nothing loads, and nothing is said.
    if (chosenPath.isEmpty())
        return false;
    // Asked once the file is chosen, so that cancelling the dialog changes nothing.
    if (!m_unsaved->mayGo())
        return false;
    const QByteArray nativePath = VirtualStoreOffer::stateToLoad(
        this, m_setup.messages, chosenPath, StateSystem::native().virtualStoreCopy(chosenPath));
    m_lastChosen = StatePath::toText(nativePath);

    const FileOutcome outcome = [&] {
        const WaitCursor wait;
        return m_document.load(nativePath);
    }();
    if (outcome.isFailed()) {
        tell(OutcomeWords::loadFailed(outcome, QDir::toNativeSeparators(m_lastChosen)));
        return false;
    }
    m_currentFile = nativePath;
    // An empty file holds nothing that a save could damage.
    m_askBeforeSaving = outcome.notAState() && outcome.length() != 0;
    m_unsaved->settled();
    afterLoad();
    tellAboutLoad(outcome);
    return true;
}

QString EditorFrame::currentFile() const
{
    return StatePath::toText(m_currentFile);
}

// Once, after the window shows the values, so that the player learns it before editing.
void EditorFrame::tellAboutLoad(const FileOutcome &outcome)
{
    const QString shown = QDir::toNativeSeparators(currentFile());
    if (outcome.writeProtected())
        tell(OutcomeWords::writeProtectedNote(outcome, shown));
    // An empty file is told as such alone: that it does not begin as a state, and that it is
    // shorter than the values, both follow from it.
    const qint64 fieldsEnd = m_document.fieldsEnd();
    if (outcome.length() == 0) {
        tell(OutcomeWords::emptyStateNote(shown, fieldsEnd));
        return;
    }
    if (outcome.notAState())
        tell(OutcomeWords::notAStateNote(shown));
    if (outcome.length() > 0 && outcome.length() < fieldsEnd)
        tell(OutcomeWords::shortStateNote(shown, outcome.length(), fieldsEnd));
}

bool EditorFrame::saveCommand()
{
    // Before any load there is no file, and Save does nothing.
    if (!m_saveAction->isEnabled() || m_currentFile.isEmpty())
        return false;
    const QString shown = QDir::toNativeSeparators(currentFile());
    if (m_askBeforeSaving) {
        if (!asks(OutcomeWords::notAStateQuestion(shown)))
            return false;
        m_askBeforeSaving = false;
    }
    FileOutcome outcome = saveWithWait(SaveCheck::AgainstLoad);
    if (outcome.status() == FileOutcome::Status::ChangedOnDisk) {
        if (!asks(OutcomeWords::changedOnDiskQuestion(m_setup.changedOnDisk, shown,
                                                      m_document.clashingFields())))
            return false;
        outcome = saveWithWait(SaveCheck::None);
    }
    if (!outcome.isDone()) {
        tell(OutcomeWords::saveFailed(outcome, shown));
        return false;
    }
    m_unsaved->settled();
    Announcement::tell(this, tr("Saved %1").arg(QFileInfo(currentFile()).fileName()));
    return true;
}

FileOutcome EditorFrame::saveWithWait(SaveCheck check)
{
    const WaitCursor wait;
    const FileOutcome outcome = m_document.save(m_currentFile, check);
    afterSave(outcome);
    return outcome;
}

void EditorFrame::aboutCommand()
{
    AboutBox about(m_setup.accent, m_setup.seriesNumber, this);
    about.exec();
}

bool EditorFrame::asks(const OutcomeWords::Message &question)
{
    // A message box shows its owner's icon, which a failure at start comes before.
    takeEmblem();
    return m_setup.messages->askToGoOn(this, question.title, question.text,
                                       OutcomeWords::goOnAnswer());
}

void EditorFrame::tell(const OutcomeWords::Message &message)
{
    takeEmblem();
    m_setup.messages->showError(this, message.title, message.text);
}

bool EditorFrame::mayEndSession(bool canAsk)
{
    return m_unsaved->mayEndSession(canAsk);
}

// Exit, the close button and the window manager's close (Alt+F4) all come here.
void EditorFrame::closeEvent(QCloseEvent *event)
{
    if (m_unsaved->mayGo())
        event->accept();
    else
        event->ignore();
}

void EditorFrame::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    if (m_placed)
        return;
    m_placed = true;
    windowHandle()->installEventFilter(this);
    // A window that opens where nobody sees it, on another desktop or minimised, is not
    // exposed; its entry in the task bar still wants the icon.
    QTimer::singleShot(EmblemAtTheLatest, this, &EditorFrame::takeEmblem);
    WindowPlacement::centreOnFrame(this, [this] {
        const QScreen *where = screen();
        return where ? where->availableGeometry() : frameGeometry();
    });
}

// One local file that is not a folder, or nothing: a drop never guesses which of several
// files was meant.
std::optional<QString> EditorFrame::droppedState(const QMimeData *data)
{
    if (!data || !data->hasUrls())
        return std::nullopt;
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.constFirst().isLocalFile())
        return std::nullopt;
    const QString path = urls.constFirst().toLocalFile();
    if (path.isEmpty() || QFileInfo(path).isDir())
        return std::nullopt;
    return path;
}

void EditorFrame::dragEnterEvent(QDragEnterEvent *event)
{
    if (droppedState(event->mimeData()))
        event->acceptProposedAction();
    else
        event->ignore();
}

void EditorFrame::dropEvent(QDropEvent *event)
{
    const std::optional<QString> path = droppedState(event->mimeData());
    if (!path) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    // Loads once the drop is over: a failure's message box must not hold up the program that
    // the file was dragged from.
    QMetaObject::invokeMethod(
        this, [this, chosen = *path] { openState(chosen); }, Qt::QueuedConnection);
}

QIcon EditorFrame::emblem() const
{
    return AppIcon::icon(m_setup.accent);
}

void EditorFrame::takeEmblem()
{
    if (m_emblemTaken)
        return;
    m_emblemTaken = true;
    if (windowHandle())
        windowHandle()->removeEventFilter(this);
    setWindowIcon(emblem());
}

bool EditorFrame::eventFilter(QObject *watched, QEvent *event)
{
    // Taking an icon draws the window system's copies of it, and the wait cursor's theme is
    // read from disk; either would hold up the first frame. Queued from the first exposure,
    // both are done once that frame is on the screen, before the player can choose Load.
    if (event->type() == QEvent::Expose && watched == windowHandle() && windowHandle()->isExposed())
        QMetaObject::invokeMethod(
            this,
            [this] {
                takeEmblem();
                WaitCursor::prepare();
            },
            Qt::QueuedConnection);
    return QMainWindow::eventFilter(watched, event);
}
