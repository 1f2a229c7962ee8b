#pragma once

#include <QString>

#include <optional>

class QFileDialog;
class QWidget;

// Asks the player for a save state to open. Tests put in a chooser of their own, so that no
// dialog ever waits for a person.
class FileChooser
{
public:
    virtual ~FileChooser() = default;
    // The chosen path, or nothing where the player cancelled.
    virtual std::optional<QString> chooseStateFile(QWidget *parent, const QString &lastChosen) = 0;
};

// The open dialog. It is Qt's own dialog rather than the desktop's, because desktop dialogs
// may match "*.zs*" case-sensitively and hide a state named GAME.ZST.
class DialogFileChooser : public FileChooser
{
public:
    std::optional<QString> chooseStateFile(QWidget *parent, const QString &lastChosen) override;

    static void prepare(QFileDialog &dialog, const QString &lastChosen);
};
