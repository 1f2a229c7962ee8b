#pragma once

#include "editorframe.h"
#include "fieldclash.h"
#include "portroutines.h"
#include "porttable.h"

class PortSelector;
class QCheckBox;
class QLineEdit;

// The port editor: a scroll bar and a position box choose one of the ports; a name box and a
// check box edit it. Every change goes straight into the port's record.
class PortWindow : public EditorFrame
{
    Q_OBJECT
public:
    explicit PortWindow(FileChooser *chooser = nullptr, MessageSink *messages = nullptr,
                        QWidget *parent = nullptr);

    const PortTable &table() const { return m_table; }
    int selectedPort() const;

protected:
    FileOutcome loadState(const QByteArray &nativePath) override;
    FileOutcome saveState(const QByteArray &nativePath, SaveCheck check) override;
    void afterLoad() override;
    bool holdsEdits() const override;
    QStringList clashingFields() const override;

private:
    void createControls();
    void createShortcuts();
    void showSelectedPort();
    void selectPortOne();
    // Selects port 1 where the routine read the file's ports, and hands on its outcome.
    FileOutcome shownFromPortOne(const Process::PortsOutcome &done);
    void storeName(const QString &text);
    void storeFound(bool checked);
    void positionTyped();

    PortTable m_table;
    PortTable m_asLoaded;   // the ports as the file held them at the last load or save
    FieldClashes m_clashes; // of the last save
    QLineEdit *m_name = nullptr;
    QCheckBox *m_found = nullptr;
    PortSelector *m_selector = nullptr;
    QLineEdit *m_position = nullptr;
    bool m_positionTyped = false;
    bool m_showing = false;
};
