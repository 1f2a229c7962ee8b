/*
 * Decides whether a window may lose its edits, which it checks and saves through the hooks. A
 * session manager's request passes from commitData() through mayEndSession() to mayGo(), which
 * asks the question. m_letGoAtLogout carries a yes from logout into later calls until settled()
 * clears it.
 */
#include "unsavededits.h"

#include "messagesink.h"
#include "outcomewords.h"

#include <QGuiApplication>
#include <QSessionManager>
#include <QWidget>

UnsavedEdits::UnsavedEdits(QWidget *window, MessageSink *messages, Hooks hooks)
    : QObject(window), m_window(window), m_messages(messages), m_hooks(std::move(hooks))
{
#ifndef QT_NO_SESSIONMANAGER
    // Qt asks for a direct connection: the session manager waits for the answer.
    connect(qGuiApp, &QGuiApplication::commitDataRequest, this, &UnsavedEdits::commitData,
            Qt::DirectConnection);
#endif
}

bool UnsavedEdits::mayGo()
{
    if (m_letGoAtLogout || !m_hooks.held())
        return true;
    const OutcomeWords::Message question = OutcomeWords::unsavedEditsQuestion(m_hooks.shownPath());
    switch (m_messages->askToSave(m_window, question.title, question.text)) {
    case MessageSink::SaveAnswer::Save:
        return m_hooks.save();
    case MessageSink::SaveAnswer::Discard:
        return true;
    case MessageSink::SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool UnsavedEdits::mayEndSession(bool canAsk)
{
    // With canAsk false the || skips mayGo(), so no question appears and the flag becomes true.
    m_letGoAtLogout = !canAsk || mayGo();
    return m_letGoAtLogout;
}

void UnsavedEdits::commitData(QSessionManager &manager)
{
#ifndef QT_NO_SESSIONMANAGER
    // Only a window with edits asks for the player's attention.
    if (m_letGoAtLogout || !m_hooks.held())
        return;
    const bool canAsk = manager.allowsInteraction();
    if (!mayEndSession(canAsk))
        manager.cancel();
    // A granted allowsInteraction() keeps other programs from asking until it is released,
    // whatever the answer was.
    if (canAsk)
        manager.release();
#else
    Q_UNUSED(manager);
#endif
}
