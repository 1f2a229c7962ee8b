#pragma once

#include <QString>

class QAbstractButton;
class QMessageBox;
class QWidget;

// Where the editors' messages go. Tests collect them instead of showing a box, and answer
// the questions themselves.
class MessageSink
{
public:
    virtual ~MessageSink() = default;
    virtual void showError(QWidget *parent, const QString &title, const QString &text) = 0;
    // Asks whether to go on with a step that may lose something; true only where the player
    // chose `goOn`. The other answer, Cancel, is the default.
    virtual bool askToGoOn(QWidget *parent, const QString &title, const QString &text,
                           const QString &goOn) = 0;
};

class BoxMessageSink : public MessageSink
{
public:
    void showError(QWidget *parent, const QString &title, const QString &text) override;
    bool askToGoOn(QWidget *parent, const QString &title, const QString &text,
                   const QString &goOn) override;

    // Gives the question's box its text and buttons; returns the button that goes on.
    static QAbstractButton *prepareQuestion(QMessageBox &box, const QString &title,
                                            const QString &text, const QString &goOn);
};
