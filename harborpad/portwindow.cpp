#include "portwindow.h"

#include "checkcaption.h"
#include "controls.h"
#include "entryrules.h"
#include "focusmark.h"
#include "fonts.h"
#include "numberrules.h"
#include "portselector.h"
#include "twips.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QShortcut>

PortWindow::PortWindow(FileChooser *chooser, MessageSink *messages, QWidget *parent)
    : EditorFrame(m_ports,
                  {tr("Corvanta Ports Editor"), QSize(4125, 1560), QColor(0x2E, 0x8A, 0x5A), 3,
                   tr("The ports in %1 have changed on disk since it was loaded (perhaps the "
                      "emulator saved it)."),
                   chooser, messages},
                  parent)
{
    Controls::setWindowColours(clientArea(), Qt::black, Qt::white);
    createControls();
    createShortcuts();
}

void PortWindow::createControls()
{
    const QFont bold = Fonts::arial(8.25, true);
    QLabel *caption = Controls::label(clientArea(), QStringLiteral("Label1"), tr("Port Name:"),
                                      twipsPoint(120, 240), bold);

    // No maximum length: the box shows all that was typed, the record keeps 13 characters.
    m_name =
        Controls::nameBox(clientArea(), QStringLiteral("txtPort"), twipsRect(1200, 240, 2775, 255));
    m_name->setFrame(false);
    m_name->setFont(bold);
    caption->setBuddy(m_name);
    m_name->setToolTip(tr("Port Name, the name of the port shown; its first %1 characters are "
                          "kept")
                           .arg(PortRecord::NameWidth));
    attachChangeRule(m_name, [this] { storeName(m_name->text()); });

    m_found = new QCheckBox(tr("Port Found!"), clientArea());
    m_found->setObjectName(QStringLiteral("chkPort"));
    m_found->setGeometry(twipsRect(1200, 600, 1455, 255));
    m_found->setFont(bold);
    // White on the window's black, as its caption, in every style.
    CheckCaption::paintInWindowText(m_found);
    m_found->setToolTip(tr("Port Found!, ticked once the port has been found"));
    FocusMark::attach(m_found);
    // Every change of the box writes the mark, by mouse, key or accessibility action, except
    // the changes that showing a port makes.
    connect(m_found, &QCheckBox::toggled, m_found, [this](bool checked) {
        if (!m_showing)
            storeFound(checked);
    });

    m_selector = new PortSelector(clientArea());
    m_selector->setObjectName(QStringLiteral("hsPortNo"));
    m_selector->setGeometry(twipsRect(120, 1080, 3375, 255));
    m_selector->setRange(1, PortTable::Count);
    m_selector->setNameOf(
        [this](int port) { return FieldKinds::shownText(m_ports.record(port).Name); });
    m_selector->setSingleStep(1);
    m_selector->setPageStep(20);
    m_selector->setFocusPolicy(Qt::StrongFocus);
    m_selector->setEnabled(false);
    m_selector->setAccessibleName(tr("Port chooser"));
    m_selector->setToolTip(tr("Port chooser, 1 to %1").arg(PortTable::Count));
    Controls::setSystemColours(m_selector);
    FocusMark::attach(m_selector);
    // With tracking on, every move of a dragged thumb changes the value, so each port that
    // the thumb passes over shows.
    m_selector->setTracking(true);
    connect(m_selector, &QScrollBar::valueChanged, m_selector, [this] { showSelectedPort(); });

    m_position =
        Controls::textBox(clientArea(), QStringLiteral("txtPos"), twipsRect(3600, 1080, 375, 255));
    m_position->setFrame(false);
    m_position->setFont(bold);
    m_position->setEnabled(false);
    m_position->setAccessibleName(tr("Port number"));
    m_position->setToolTip(
        tr("Port number, 1 to %1; a larger number becomes %1").arg(PortTable::Count));
    connect(m_position, &QLineEdit::textChanged, m_position, [this] { positionTyped(); });
    for (QWidget *control :
         {static_cast<QWidget *>(m_selector), static_cast<QWidget *>(m_position)})
        Controls::keepInertWhileDisabled(control);
}

void PortWindow::createShortcuts()
{
    // From any control, the name box too, as in the party program.
    const auto bind = [this](QKeySequence keys, int step) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step] {
            // Both ends wrap, as Ctrl+Tab does in a tab widget and in the party program.
            if (m_selector->isEnabled())
                m_selector->setValue(
                    (selectedPort() - 1 + step + PortTable::Count) % PortTable::Count + 1);
        });
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    bind(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

int PortWindow::selectedPort() const
{
    return m_selector->value();
}

void PortWindow::showSelectedPort()
{
    const PortRecord &port = m_ports.record(selectedPort());
    fillBox(m_name, FieldKinds::shownText(port.Name));
    // Showing a port never writes its mark, so an odd mark stays as the file has it.
    const QScopedValueRollback showing(m_showing, true);
    m_found->setChecked(port.Found == PortRecord::FoundMark);
    // While the player types a position, the box keeps what they typed.
    if (!m_positionTyped)
        m_position->setText(NumberRules::shownNumber(selectedPort()));
}

void PortWindow::selectPortOne()
{
    if (m_selector->value() == 1)
        showSelectedPort();
    else
        m_selector->setValue(1);
}

void PortWindow::storeName(const QString &text)
{
    m_ports.change(selectedPort(),
                   [&text](PortRecord &port) { FieldKinds::setFixedText(port.Name, text); });
    m_selector->retell();
}

void PortWindow::storeFound(bool checked)
{
    m_ports.change(selectedPort(), [checked](PortRecord &port) {
        port.Found = checked ? PortRecord::FoundMark : 0;
    });
}

void PortWindow::positionTyped()
{
    using namespace NumberRules;
    if (numberOfText(m_position->text()) > PortTable::Count)
        m_position->setText(shownNumber(PortTable::Count));
    const QScopedValueRollback typing(m_positionTyped, true);
    // A number below 1 (the empty text too, while the player retypes) selects port 1.
    m_selector->setValue(static_cast<int>(storedNumber(m_position->text(), PortTable::Count)));
}

// After each load, and each save that read the ports back, port 1 shows.
void PortWindow::afterLoad()
{
    selectPortOne();
    m_position->setEnabled(true);
    m_selector->setEnabled(true);
}

void PortWindow::afterSave(const FileOutcome &outcome)
{
    if (StateDocument::savedAsLoaded(outcome))
        selectPortOne();
}
