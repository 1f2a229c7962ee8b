#include "messagesink.h"

#include <QMessageBox>

void BoxMessageSink::showError(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox::warning(parent, title, text);
}
