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
    enum class SaveAnswer { Save, Discard, Cancel };

    virtual ~MessageSink() = default;
    virtual void showError(QWidget *parent, const QString &title, const QString &text) = 0;
    // Asks whether to go on with a step that may lose something; true only where the player
    // chose `goOn`. The other answer, Cancel, is the default.
    virtual bool askToGoOn(QWidget *parent, const QString &title, const QString &text,
                           const QString &goOn) = 0;
    // Offers another file in place of the one chosen; true only where the player took
    // `instead`. The other answer, `asChosen`, is the default.
    virtual bool offerInstead(QWidget *parent, const QString &title, const QString &text,
                              const QString &instead, const QString &asChosen) = 0;
    // Asks whether to save edits before they go. Save is the default; Escape cancels.
    virtual SaveAnswer askToSave(QWidget *parent, const QString &title, const QString &text) = 0;
};

class BoxMessageSink : public MessageSink
{
public:
    void showError(QWidget *parent, const QString &title, const QString &text) override;
    bool askToGoOn(QWidget *parent, const QString &title, const QString &text,
                   const QString &goOn) override;
    bool offerInstead(QWidget *parent, const QString &title, const QString &text,
                      const QString &instead, const QString &asChosen) override;
    SaveAnswer askToSave(QWidget *parent, const QString &title, const QString &text) override;

    // Gives the error's box its icon, text and button.
    static void prepareError(QMessageBox &box, const QString &title, const QString &text);
    // Gives the question's box its text and buttons; returns the button that goes on.
    static QAbstractButton *prepareQuestion(QMessageBox &box, const QString &title,
                                            const QString &text, const QString &goOn);
    // Gives the offer's box its text and buttons; returns the button that takes the other file.
    static QAbstractButton *prepareOffer(QMessageBox &box, const QString &title,
                                         const QString &text, const QString &instead,
                                         const QString &asChosen);
    // Gives the save question's box its text and its Save, Discard and Cancel buttons.
    static void prepareSaveQuestion(QMessageBox &box, const QString &title, const QString &text);
};
