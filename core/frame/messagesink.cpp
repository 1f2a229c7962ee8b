/*
 * Shows errors and two-way questions in message boxes that block until answered; the base class
 * answers every question with no.
 */
#include "messagesink.h"

#include <QMessageBox>
#include <QPushButton>

void BoxMessageSink::showError(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}

bool MessageSink::ask(QWidget *, const QString &, const QString &, const QString &, const QString &)
{
    return false;
}

bool BoxMessageSink::ask(QWidget *parent, const QString &title, const QString &text,
                         const QString &accept, const QString &reject)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    QPushButton *yes = box.addButton(accept, QMessageBox::AcceptRole);
    // Enter declines unless the player moves to the other button.
    box.setDefaultButton(box.addButton(reject, QMessageBox::RejectRole));
    box.exec();
    // Closing the box with Escape also counts as no.
    return box.clickedButton() == yes;
}
