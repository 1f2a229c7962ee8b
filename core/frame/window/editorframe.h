#pragma once

#include "fileoutcome.h"
#include "savecheck.h"
#include "statedocument.h"

#include <QColor>
#include <QIcon>
#include <QMainWindow>
#include <QSize>
#include <QStringList>

#include <chrono>
#include <optional>

class FileChooser;
class MessageSink;
class QAction;
class QCloseEvent;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class UnsavedEdits;

namespace OutcomeWords {
struct Message;
}

// What a program tells the shared frame about itself.
struct FrameSetup
{
    QString caption;
    QSize clientTwips;
    QColor accent;    // colour of the program's icon
    int seriesNumber; // shown in the About box
    // The program's sentence, with %1 for the path, that says its values changed on disk
    // since they were loaded.
    QString changedOnDisk;
    FileChooser *chooser = nullptr;  // the open dialog unless a test puts in its own
    MessageSink *messages = nullptr; // message boxes unless a test puts in its own
};

// The fixed window, menu, commands and About box that the three editors share. A program
// fills clientArea() with the view of its document, which the frame loads and saves.
class EditorFrame : public QMainWindow
{
    Q_OBJECT
public:
    // The document must outlive the frame; a program's window passes one it holds, which is
    // built only after the frame, and the frame reaches it only from its commands.
    EditorFrame(StateDocument &document, const FrameSetup &setup, QWidget *parent = nullptr);

    // The file that Save writes to: the last one that loaded, empty before that. Save opens
    // it by its bytes; the text is for showing.
    QByteArray currentNativeFile() const { return m_currentFile; }
    QString currentFile() const;

    void loadCommand();
    // Loads path as if the open dialog had chosen it: drops come here. A name that the text
    // cannot hold unchanged is refused with a message. Returns whether it loaded.
    bool openState(const QString &path);
    // Loads the file of exactly these bytes: the command line comes here, and so does every
    // load. Where the system keeps a VirtualStore copy of it, the player is offered the copy.
    bool openNativeState(const QByteArray &chosenPath);
    // Whether the file now holds what the window held.
    bool saveCommand();
    void aboutCommand();
    // At a logout: whether the session may end, once the player was asked about unsaved
    // edits where `canAsk` says the session manager lets them answer.
    bool mayEndSession(bool canAsk);

    // The program's icon. The window takes it once its first frame has been shown, or a
    // second after it was shown if it never was exposed, or before its first message.
    QIcon emblem() const;

protected:
    QWidget *clientArea() const { return m_client; }
    QAction *saveAction() const { return m_saveAction; }

    // The program's own steps after a load that succeeded: the view shows the document.
    virtual void afterLoad() {}
    // The view's steps after every save, whatever its outcome, while the wait cursor shows.
    virtual void afterSave(const FileOutcome &) {}

    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr std::chrono::milliseconds EmblemAtTheLatest{1000};

    void createMenus();
    void takeEmblem();
    static std::optional<QString> droppedState(const QMimeData *data);
    FileOutcome saveWithWait(SaveCheck check);
    void tellAboutLoad(const FileOutcome &outcome);
    bool asks(const OutcomeWords::Message &question);
    void tell(const OutcomeWords::Message &message);

    StateDocument &m_document;
    FrameSetup m_setup;
    QWidget *m_client = nullptr;
    QAction *m_saveAction = nullptr;
    UnsavedEdits *m_unsaved = nullptr;
    QString m_lastChosen;
    QByteArray m_currentFile;
    // A file that does not begin as a state does is saved into only once the player agreed.
    bool m_askBeforeSaving = false;
    bool m_placed = false;
    bool m_emblemTaken = false;
};
