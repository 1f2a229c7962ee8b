#pragma once

#include "fileoutcome.h"

#include <QColor>
#include <QIcon>
#include <QMainWindow>
#include <QSize>

#include <chrono>
#include <optional>

class FileChooser;
class MessageSink;
class QAction;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;

// What a program tells the shared frame about itself.
struct FrameSetup
{
    QString caption;
    QSize clientTwips;
    QColor accent;                   // colour of the program's icon
    int seriesNumber;                // shown in the About box
    FileChooser *chooser = nullptr;  // the open dialog unless a test puts in its own
    MessageSink *messages = nullptr; // message boxes unless a test puts in its own
};

// The fixed window, menu, commands and About box that the three editors share. A program
// fills clientArea() and supplies its own load and save routines.
class EditorFrame : public QMainWindow
{
    Q_OBJECT
public:
    explicit EditorFrame(const FrameSetup &setup, QWidget *parent = nullptr);

    // The file that Save writes to: the last one that loaded, empty before that.
    QString currentFile() const { return m_currentFile; }

    void loadCommand();
    // Loads path as if the open dialog had chosen it: the command line and drops come here.
    // Returns whether it loaded.
    bool openState(const QString &path);
    void saveCommand();
    void aboutCommand();

    // The program's icon. The window takes it once its first frame has been shown, or a
    // second after it was shown if it never was exposed, or before its first message.
    QIcon emblem() const;

protected:
    QWidget *clientArea() const { return m_client; }
    QAction *saveAction() const { return m_saveAction; }

    virtual FileOutcome loadState(const QString &path) = 0;
    virtual FileOutcome saveState(const QString &path) = 0;
    // The program's own steps after a load that succeeded.
    virtual void afterLoad() {}

    void showEvent(QShowEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    static constexpr std::chrono::milliseconds EmblemAtTheLatest{1000};

    void createMenus();
    void takeEmblem();
    static std::optional<QString> droppedState(const QMimeData *data);
    void reportFailure(const QString &title, const QString &text, const FileOutcome &outcome);

    FrameSetup m_setup;
    QWidget *m_client = nullptr;
    QAction *m_saveAction = nullptr;
    QString m_lastChosen;
    QString m_currentFile;
    bool m_placed = false;
    bool m_emblemTaken = false;
};
