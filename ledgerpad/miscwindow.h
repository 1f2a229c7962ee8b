#pragma once

#include "editorframe.h"
#include "fieldclash.h"

#include <QList>

class QLineEdit;

// The misc editor: thirteen labelled boxes in three columns. The values stay in the boxes
// between a load and a save.
class MiscWindow : public EditorFrame
{
    Q_OBJECT
public:
    explicit MiscWindow(FileChooser *chooser = nullptr, MessageSink *messages = nullptr,
                        QWidget *parent = nullptr);

protected:
    FileOutcome loadState(const QByteArray &nativePath) override;
    FileOutcome saveState(const QByteArray &nativePath, SaveCheck check) override;
    bool holdsEdits() const override;
    QStringList clashingFields() const override;

private:
    void createHeadings();
    void createFields();
    QStringList boxTexts() const;
    void setBoxTexts(const QStringList &texts);

    QList<QLineEdit *> m_boxes; // in field order
    QStringList m_asLoaded;     // the fields' texts as the file held them at the last load
    FieldClashes m_clashes;     // of the last save
};
