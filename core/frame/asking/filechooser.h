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

// The open dialog: the system's own on Windows, Qt's own elsewhere, where desktop dialogs
// may match "*.zs*" case-sensitively and hide a state named GAME.ZST. Neither keeps anything
// of itself once the program ends.
class DialogFileChooser : public FileChooser
{
public:
    std::optional<QString> chooseStateFile(QWidget *parent, const QString &lastChosen) override;

    // Sets up Qt's own dialog as the Load command shows it.
    static void prepare(QFileDialog &dialog, const QString &lastChosen);

    static QString title();
    static QString filterName();
    static QString filterPattern();

private:
    // Where the last dialog of this run was left, and the names it began and ended with, so
    // that the next one opens there unless a state came by another way meanwhile (Windows).
    QString m_folderLeft;
    QString m_offered;
    QString m_chosen;
};
