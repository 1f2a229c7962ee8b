#pragma once

#include "editorframe.h"
#include "portdocument.h"

class PortSelector;
class QCheckBox;
class QLineEdit;

// The port editor, a view of the ports' document: a scroll bar and a position box choose one
// of the ports; a name box and a check box edit it. Every change goes straight into the
// port's record.
class PortWindow : public EditorFrame
{
    Q_OBJECT
public:
    explicit PortWindow(FileChooser *chooser = nullptr, MessageSink *messages = nullptr,
                        QWidget *parent = nullptr);

    const PortTable &table() const { return m_ports.table(); }
    int selectedPort() const;

protected:
    void afterLoad() override;
    void afterSave(const FileOutcome &outcome) override;

private:
    void createControls();
    void createShortcuts();
    void showSelectedPort();
    void selectPortOne();
    void storeName(const QString &text);
    void storeFound(bool checked);
    void positionTyped();

    PortDocument m_ports;
    QLineEdit *m_name = nullptr;
    QCheckBox *m_found = nullptr;
    PortSelector *m_selector = nullptr;
    QLineEdit *m_position = nullptr;
    bool m_positionTyped = false;
    bool m_showing = false;
};
