#pragma once

#include "editorframe.h"
#include "miscdocument.h"

#include <QList>

class QLineEdit;

// The misc editor, a view of the misc document: thirteen labelled boxes in three columns.
// Every change in a box goes straight into the document.
class MiscWindow : public EditorFrame
{
    Q_OBJECT
public:
    explicit MiscWindow(FileChooser *chooser = nullptr, MessageSink *messages = nullptr,
                        QWidget *parent = nullptr);

protected:
    void afterLoad() override;
    void afterSave(const FileOutcome &outcome) override;

private:
    void createHeadings();
    void createFields();
    void showValues();

    MiscDocument m_misc;
    QList<QLineEdit *> m_boxes; // in field order
};
