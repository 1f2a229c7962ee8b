#pragma once

#include <QObject>
#include <QString>

#include <functional>

class MessageSink;
class QSessionManager;
class QWidget;

// The question before a window's unsaved edits would go, at a close, a Load over them or a
// logout, as Qt's application example asks it: Save, Discard or Cancel.
class UnsavedEdits : public QObject
{
    Q_OBJECT
public:
    struct Hooks
    {
        // Whether a value in the window differs from the value as its load left it.
        std::function<bool()> held;
        // The Save command, with its own questions; whether the file then holds the edits.
        std::function<bool()> save;
        std::function<QString()> shownPath;
    };

    UnsavedEdits(QWidget *window, MessageSink *messages, Hooks hooks);

    // Whether what the window holds may go: nothing unsaved, saved, or let go. Cancel, and a
    // save that fails or is cancelled, keep the edits.
    bool mayGo();
    // The same at a logout. Where the session manager lets nobody answer (`canAsk` false),
    // the edits go unasked, as they do at a signal that ends the program. Either way the
    // windows that the ending session then closes close without asking again.
    bool mayEndSession(bool canAsk);
    // A load or a save left nothing to ask about: a later close asks again where it must.
    void settled() { m_letGoAtLogout = false; }

private:
    void commitData(QSessionManager &manager);

    QWidget *m_window;
    MessageSink *m_messages;
    Hooks m_hooks;
    bool m_letGoAtLogout = false;
};
