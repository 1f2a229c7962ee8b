#pragma once

#include "editorframe.h"
#include "partydocument.h"

#include <QList>

class MemberStrip;
class QLineEdit;

// The party editor, a view of the party's document: one tab per member above a panel of
// that member's boxes. Every change in a box goes straight into the member's record.
class PartyWindow : public EditorFrame
{
    Q_OBJECT
public:
    explicit PartyWindow(FileChooser *chooser = nullptr, MessageSink *messages = nullptr,
                         QWidget *parent = nullptr);

    const PartyTable &table() const { return m_party.table(); }
    // The member the panel shows, from 1; 0 until one was first shown.
    int currentMember() const { return m_currentMember; }

protected:
    void afterLoad() override;
    void afterSave(const FileOutcome &outcome) override;

private:
    struct NumberBox
    {
        QLineEdit *box;
        PartyField field;
    };

    void createTabs();
    void createPanel();
    void createAttributes(QWidget *picture);
    void createShortcuts();
    QLineEdit *addNumberBox(QWidget *parent, const QString &name, const QRect &geometry,
                            PartyField field, qint64 max, const QString &title);
    QLineEdit *addNameBox(const QString &name, const QRect &geometry,
                          PartyRecord::Name PartyRecord::*field, const QString &holds);
    void showSelectedMember();
    void moveToMember(int step);
    // A member's tab tells the member's name, once a state has loaded.
    void describeMember(int member);
    void describeMembers();

    PartyDocument m_party;
    quint8 m_currentMember = 0;
    MemberStrip *m_tabs = nullptr;
    QWidget *m_panel = nullptr;
    QLineEdit *m_firstName = nullptr;
    QLineEdit *m_lastName = nullptr;
    QList<NumberBox> m_numberBoxes; // in the order they are filled
};
