#include "messagesink.h"

#include "discardword.h"
#include "pathbreaks.h"

#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSet>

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

// The first letter of the text, preferring one that starts a word, that no other button took.
qsizetype freeLetter(const QString &text, const QSet<QChar> &taken)
{
    for (const bool initialsOnly : {true, false}) {
        for (qsizetype i = 0; i < text.size(); ++i) {
            const bool initial = i == 0 || text.at(i - 1).isSpace();
            if (text.at(i).isLetter() && (initial || !initialsOnly) &&
                !taken.contains(text.at(i).toLower()))
                return i;
        }
    }
    return -1;
}

// Gives every button of a box of several its own access key, so that Alt and a letter choose
// it as they choose the window's menus. A text that marks its letter keeps it; the others take
// a letter of their own that no button has.
void giveAccessKeys(QMessageBox &box)
{
    const QList<QAbstractButton *> buttons = box.buttons();
    if (buttons.size() < 2)
        return;
    QSet<QChar> taken;
    for (const QAbstractButton *button : buttons) {
        const QString text = button->text();
        const qsizetype marked = text.indexOf(u'&');
        if (marked >= 0 && marked + 1 < text.size())
            taken.insert(text.at(marked + 1).toLower());
    }
    for (QAbstractButton *button : buttons) {
        QString text = button->text();
        if (text.contains(u'&'))
            continue;
        const qsizetype at = freeLetter(text, taken);
        if (at < 0)
            continue;
        taken.insert(text.at(at).toLower());
        text.insert(at, u'&');
        button->setText(text);
    }
}

// Plain text always: a path may hold what would read as a tag.
void setWords(QMessageBox &box, const QString &title, const QString &text)
{
    box.setWindowTitle(title);
    box.setTextFormat(Qt::PlainText);
    box.setText(PathBreaks::laidOut(text));
}

QString cancelText()
{
    return QMessageBox::tr("&Cancel");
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
    setWords(box, title, text);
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
    setWords(box, title, text);
    QPushButton *goOnButton = box.addButton(goOn, QMessageBox::AcceptRole);
    // Enter and Escape both keep the file as it is: going on must be chosen on purpose.
    QPushButton *cancel = box.addButton(QMessageBox::Cancel);
    cancel->setText(cancelText());
    box.setDefaultButton(cancel);
    box.setEscapeButton(cancel);
    giveAccessKeys(box);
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
    setWords(box, title, text);
    QPushButton *insteadButton = box.addButton(instead, QMessageBox::AcceptRole);
    // Enter and Escape open what the player chose: the other file must be taken on purpose.
    QPushButton *asChosenButton = box.addButton(asChosen, QMessageBox::RejectRole);
    box.setDefaultButton(asChosenButton);
    box.setEscapeButton(asChosenButton);
    giveAccessKeys(box);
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
    setWords(box, title, text);
    box.setStandardButtons(QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
    // Each system's own words, with their access keys: the style's, where it has them, lack
    // them in Qt 6.4.
    box.button(QMessageBox::Save)->setText(QMessageBox::tr("&Save"));
    box.button(QMessageBox::Discard)->setText(DiscardWord::text());
    box.button(QMessageBox::Cancel)->setText(cancelText());
    // Enter keeps the edits by saving them; Escape keeps them in the window.
    box.setDefaultButton(QMessageBox::Save);
    box.setEscapeButton(QMessageBox::Cancel);
    giveAccessKeys(box);
}
