#include "messagesink.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>

namespace {

// QMessageBox shows its icon as an unnamed picture, which a reader meets as "image" alone.
// The icon is the box's one label that holds a picture.
void nameIcon(QMessageBox &box, const QString &name)
{
    for (QLabel *label : box.findChildren<QLabel *>()) {
        if (!label->pixmap().isNull())
            label->setAccessibleName(name);
    }
}

} // namespace

void BoxMessageSink::showError(QWidget *parent, const QString &title, const QString &text)
{
    QMessageBox box(parent);
    prepareError(box, title, text);
    box.exec();
}

void BoxMessageSink::prepareError(QMessageBox &box, const QString &title, const QString &text)
{
    box.setIcon(QMessageBox::Warning);
    nameIcon(box, QMessageBox::tr("Warning"));
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Ok);
}

bool BoxMessageSink::askToGoOn(QWidget *parent, const QString &title, const QString &text,
                               const QString &goOn)
{
    QMessageBox box(parent);
    const QAbstractButton *goOnButton = prepareQuestion(box, title, text, goOn);
    box.exec();
    return box.clickedButton() == goOnButton;
}

QAbstractButton *BoxMessageSink::prepareQuestion(QMessageBox &box, const QString &title,
                                                 const QString &text, const QString &goOn)
{
    box.setIcon(QMessageBox::Warning);
    nameIcon(box, QMessageBox::tr("Warning"));
    box.setWindowTitle(title);
    box.setText(text);
    QPushButton *goOnButton = box.addButton(goOn, QMessageBox::AcceptRole);
    // Enter and Escape both keep the file as it is: going on must be chosen on purpose.
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    return goOnButton;
}

bool BoxMessageSink::offerInstead(QWidget *parent, const QString &title, const QString &text,
                                  const QString &instead, const QString &asChosen)
{
    QMessageBox box(parent);
    const QAbstractButton *insteadButton = prepareOffer(box, title, text, instead, asChosen);
    box.exec();
    return box.clickedButton() == insteadButton;
}

QAbstractButton *BoxMessageSink::prepareOffer(QMessageBox &box, const QString &title,
                                              const QString &text, const QString &instead,
                                              const QString &asChosen)
{
    box.setIcon(QMessageBox::Question);
    nameIcon(box, QMessageBox::tr("Question"));
    box.setWindowTitle(title);
    box.setText(text);
    QPushButton *insteadButton = box.addButton(instead, QMessageBox::AcceptRole);
    // Enter and Escape open what the player chose: the other file must be taken on purpose.
    QPushButton *asChosenButton = box.addButton(asChosen, QMessageBox::RejectRole);
    box.setDefaultButton(asChosenButton);
    box.setEscapeButton(asChosenButton);
    return insteadButton;
}

MessageSink::SaveAnswer BoxMessageSink::askToSave(QWidget *parent, const QString &title,
                                                  const QString &text)
{
    QMessageBox box(parent);
    prepareSaveQuestion(box, title, text);
    switch (box.exec()) {
    case QMessageBox::Save:
        return SaveAnswer::Save;
    case QMessageBox::Discard:
        return SaveAnswer::Discard;
    default:
        return SaveAnswer::Cancel;
    }
}

void BoxMessageSink::prepareSaveQuestion(QMessageBox &box, const QString &title,
                                         const QString &text)
{
    box.setIcon(QMessageBox::Warning);
    box.setWindowTitle(title);
    box.setText(text);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Enter keeps the edits by saving them; Escape keeps them in the window.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
}
