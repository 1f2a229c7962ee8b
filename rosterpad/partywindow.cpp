/*
 * Builds the window that edits one party member at a time, and keeps its boxes, the tab strip and
 * the table in m_party in step. The panel and the save action stay disabled until afterLoad()
 * enables them and shows the selected member. From then on a tab change refills the boxes through
 * showSelectedMember(), while an edit runs the rule attached to its box, which stores the value
 * with m_party.change(). Both directions depend on m_currentMember, the member that the boxes
 * belong to; while it is zero, edits are not stored.
 */
#include "partywindow.h"

#include "attributedrawings.h"
#include "controls.h"
#include "drawnpicture.h"
#include "entryrules.h"
#include "fieldkinds.h"
#include "fonts.h"
#include "memberstrip.h"
#include "numberrules.h"
#include "projectinfo.h"
#include "separatorline.h"
#include "twips.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>

namespace {

const QColor AttributeBack(0xEC, 0xE2, 0x9B);
const QColor AttributeText(0x80, 0x80, 0x80);

} // namespace

PartyWindow::PartyWindow(FileChooser *chooser, MessageSink *messages, QWidget *parent)
    : EditorFrame(m_party,
                  {tr("Corvanta Party Editor v1.0"), QSize(4950, 7575), QColor(0x2E, 0x6E, 0xA8), 1,
                   tr("The party in %1 has changed on disk since it was loaded (perhaps the "
                      "emulator saved it)."),
                   chooser, messages},
                  parent)
{
    createTabs();
    createPanel();
    createShortcuts();
    // The disabled action also stands for "nothing loaded yet": showSelectedMember() tests it and
    // returns early.
    saveAction()->setEnabled(false);
}

void PartyWindow::createTabs()
{
    m_tabs = new MemberStrip(PartyTable::Count, clientArea());
    m_tabs->setObjectName(QStringLiteral("tbsOptions"));
    m_tabs->setGeometry(twipsRect(120, 120, 4695, 7335));
    m_tabs->setAccessibleName(tr("Party members"));
    for (int member = 1; member <= PartyTable::Count; ++member)
        m_tabs->setCaption(member, NumberRules::shownNumber(member));
    // The slot takes no argument, so Qt drops the signal's tab number and showSelectedMember()
    // asks the strip for it.
    connect(m_tabs, &MemberStrip::currentChanged, this, &PartyWindow::showSelectedMember);
}

void PartyWindow::createPanel()
{
    m_panel = new QWidget(clientArea());
    m_panel->setObjectName(QStringLiteral("picOptions"));
    m_panel->setGeometry(twipsRect(240, 3480, 4455, 3855));
    // Disabling the panel also disables the boxes that are added to it below, so one call in
    // afterLoad() opens them all.
    m_panel->setEnabled(false);

    using Controls::label;
    // The buddy ties the label to its box for screen readers. The assignment inside the call also
    // keeps the box for showSelectedMember() to fill.
    label(m_panel, QStringLiteral("Label1(0)"), tr("First Name:"), twipsPoint(0, 0))
        ->setBuddy(m_firstName =
                       addNameBox(QStringLiteral("txtFName"), twipsRect(960, 0, 3375, 255),
                                  &PartyRecord::FName, tr("First Name, the member's first name")));
    label(m_panel, QStringLiteral("Label1(1)"), tr("Last Name:"), twipsPoint(0, 360))
        ->setBuddy(m_lastName =
                       addNameBox(QStringLiteral("txtLName"), twipsRect(960, 360, 3375, 255),
                                  &PartyRecord::LName, tr("Last Name, the member's last name")));
    separatorLine(m_panel, QStringLiteral("Line1(0)"), twips(840), twips(4440));

    auto *picture = new QWidget(m_panel);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setGeometry(twipsRect(0, 1080, 4455, 1575));
    Controls::setColours(picture, QColor(0xF1, 0xEA, 0xB4), AttributeText);
    createAttributes(picture);

    separatorLine(m_panel, QStringLiteral("Line1(1)"), twips(2880), twips(4440));
    // The two boxes of a pair are told apart by their side only: what each side means is
    // not known.
    label(m_panel, QStringLiteral("Label1(2)"), tr("Ship:"), twipsPoint(0, 3120))
        ->setBuddy(addNumberBox(m_panel, QStringLiteral("txtShipL"), twipsRect(480, 3120, 615, 255),
                                PartyField::ShipL, 100, tr("Ship, left")));
    // A label has a single buddy, here the left box, so the right one is known to screen readers
    // by its own title. Its limit of 9999 fits the 16-bit field.
    addNumberBox(m_panel, QStringLiteral("txtShipR"), twipsRect(1320, 3120, 615, 255),
                 PartyField::ShipR, 9999, tr("Ship, right"));
    label(m_panel, QStringLiteral("Label1(3)"), tr("Sword:"), twipsPoint(2400, 3120))
        ->setBuddy(addNumberBox(m_panel, QStringLiteral("txtSwordL"),
                                twipsRect(3000, 3120, 615, 255), PartyField::SwordL, 100,
                                tr("Sword, left")));
    addNumberBox(m_panel, QStringLiteral("txtSwordR"), twipsRect(3840, 3120, 615, 255),
                 PartyField::SwordR, 9999, tr("Sword, right"));
    label(m_panel, QStringLiteral("Label1(4)"), tr("Skills:"), twipsPoint(0, 3600))
        ->setBuddy(addNumberBox(m_panel, QStringLiteral("txtSkills"),
                                twipsRect(480, 3600, 615, 255), PartyField::Skills, 255,
                                tr("Skills")));
    // findChildren() searches the whole tree below the panel, so this also reaches the boxes
    // inside the picture. It has to run after the last box is built.
    for (QLineEdit *box : m_panel->findChildren<QLineEdit *>())
        Controls::keepInertWhileDisabled(box);

    // Boxes fill in the order of the fields, which is not the order they were built in.
    std::sort(m_numberBoxes.begin(), m_numberBoxes.end(),
              [](const NumberBox &a, const NumberBox &b) { return a.field < b.field; });
}

void PartyWindow::createAttributes(QWidget *picture)
{
    using namespace AttributeDrawings;
    struct Attribute
    {
        const char *title; // what the picture stands for, for tooltips and screen readers
        const char *pictureName;
        QRect pictureAt;
        DrawnPicture::Drawing drawing;
        const char *boxName;
        QPoint boxAt;
        PartyField field;
    };
    // One row for each picture and the box beside it; the loop below builds both from it, so
    // another attribute needs only a row here and its PartyField.
    const Attribute attributes[] = {
        {QT_TR_NOOP("Flag"), "Image1(1)", twipsRect(120, 120, 360, 240), flag, "txtFlag",
         twipsPoint(600, 120), PartyField::Flag},
        {QT_TR_NOOP("Anchor"), "Image1(0)", twipsRect(120, 600, 360, 240), anchor, "txtAnchor",
         twipsPoint(600, 600), PartyField::Anchor},
        {QT_TR_NOOP("Book and quill"), "Image1(2)", twipsRect(120, 1080, 360, 240), bookWithQuill,
         "txtBookNPen", twipsPoint(600, 1080), PartyField::BookNPen},
        {QT_TR_NOOP("Symbol"), "Image1(3)", twipsRect(1560, 120, 360, 240), exclamationMark,
         "txtSymbol", twipsPoint(2040, 120), PartyField::Symbol},
        {QT_TR_NOOP("Hand"), "Image1(4)", twipsRect(1560, 600, 360, 240), fist, "txtHand",
         twipsPoint(2040, 600), PartyField::Hand},
        {QT_TR_NOOP("Sword"), "Image1(6)", twipsRect(3120, 120, 360, 225), sword, "txtSword",
         twipsPoint(3720, 120), PartyField::Sword},
        {QT_TR_NOOP("Heart"), "Image1(5)", twipsRect(3120, 600, 345, 240), heart, "txtHeart",
         twipsPoint(3720, 600), PartyField::Heart},
    };
    // Everything in the box shares one face, so its controls are built in it and laid out
    // once, rather than laid out in the window's face and again in their own.
    picture->setFont(Fonts::terminal());
    for (const Attribute &attribute : attributes) {
        auto *image = new DrawnPicture(attribute.drawing, picture);
        image->setObjectName(QString::fromLatin1(attribute.pictureName));
        image->setGeometry(attribute.pictureAt);
        // QT_TR_NOOP only marks the titles for translation, and the lookup happens here. The one
        // title then names the picture, its tooltip and the box.
        const QString title = tr(attribute.title);
        image->setToolTip(title);
        image->setAccessibleName(title);

        QLineEdit *box = addNumberBox(picture, QString::fromLatin1(attribute.boxName),
                                      QRect(attribute.boxAt, QSize(twips(615), twips(255))),
                                      attribute.field, 100, title);
        box->setFrame(false);
        box->setAlignment(Qt::AlignCenter);
        Controls::setColours(box, AttributeBack, AttributeText);
    }

    Controls::label(picture, QStringLiteral("Label2"), projectWebAddress(), twipsPoint(2160, 1200));
}

void PartyWindow::createShortcuts()
{
    const auto bind = [this](QKeySequence keys, int step) {
        auto *shortcut = new QShortcut(keys, this);
        connect(shortcut, &QShortcut::activated, this, [this, step] { moveToMember(step); });
    };
    bind(QKeySequence(Qt::CTRL | Qt::Key_Tab), 1);
    // Shift+Tab may arrive as Backtab or as Tab with Shift held, depending on the platform, so
    // both forms step back.
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab), -1);
    bind(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Tab), -1);
    bind(QKeySequence(Qt::CTRL | Qt::Key_PageDown), 1);
    bind(QKeySequence(Qt::CTRL | Qt::Key_PageUp), -1);
}

QLineEdit *PartyWindow::addNumberBox(QWidget *parent, const QString &name, const QRect &geometry,
                                     PartyField field, qint64 max, const QString &title)
{
    QLineEdit *box = Controls::textBox(parent, name, geometry);
    box->setAccessibleName(title);
    // Both places marked %2 take the limit: for Flag the tooltip reads "Flag, 0 to 100; a larger
    // number becomes 100".
    box->setToolTip(tr("%1, 0 to %2; a larger number becomes %2").arg(title).arg(max));
    // The rule looks up m_currentMember when it runs, not when the box is built, so one rule
    // serves whichever member is shown.
    attachNumberRule(box, max, [this, field](qint64 value) {
        if (m_currentMember)
            m_party.change(m_currentMember,
                           [field, value](PartyRecord &record) { record.setNumber(field, value); });
    });
    // Boxes are added in building order, where ShipR comes before SwordL; createPanel() sorts them
    // into field order afterwards.
    m_numberBoxes.append({box, field});
    return box;
}

// The field is a pointer to member, so one function serves both names: record.*field is FName or
// LName of the record being changed.
QLineEdit *PartyWindow::addNameBox(const QString &name, const QRect &geometry,
                                   PartyRecord::Name PartyRecord::*field, const QString &holds)
{
    QLineEdit *box = Controls::nameBox(m_panel, name, geometry, PartyRecord::NameWidth);
    box->setToolTip(tr("%1, at most %2 characters").arg(holds).arg(PartyRecord::NameWidth));
    attachChangeRule(box, [this, box, field] {
        if (!m_currentMember)
            return;
        m_party.change(m_currentMember, [field, box](PartyRecord &record) {
            FieldKinds::setFixedText(record.*field, box->text());
        });
        // Runs after the change, since it reads the name back from the table; the tab's tooltip
        // thus follows each edit.
        describeMember(m_currentMember);
    });
    return box;
}

void PartyWindow::showSelectedMember()
{
    // Before the first load a tab change moves only the strip; afterLoad() then shows whichever
    // tab is selected.
    if (!saveAction()->isEnabled())
        return;
    // Set before any box is filled, because filling can run a box's rule, which stores into this
    // member. Set later, the new member's values could land in the one shown before.
    m_currentMember = static_cast<quint8>(m_tabs->current());
    const PartyRecord &record = m_party.record(m_currentMember);
    fillBox(m_firstName, FieldKinds::shownText(record.FName));
    fillBox(m_lastName, FieldKinds::shownText(record.LName));
    // Each box's rule may clamp and store, so read the record afresh for every box.
    for (const NumberBox &number : std::as_const(m_numberBoxes))
        fillBox(number.box,
                NumberRules::shownNumber(m_party.record(m_currentMember).number(number.field)));
    // A value that the rules clamped when the member first showed is no edit.
    m_party.settle(m_currentMember);
}

void PartyWindow::describeMember(int member)
{
    const PartyRecord &record = m_party.record(member);
    QStringList names = {FieldKinds::shownText(record.FName).trimmed(),
                         FieldKinds::shownText(record.LName).trimmed()};
    // Drops a blank name before joining, so that a member with only "Ann" is described as "Ann"
    // with no stray space, and one with no names gets an empty description and so no tooltip.
    names.removeAll(QString());
    m_tabs->setDescription(member, names.join(u' '));
}

void PartyWindow::describeMembers()
{
    // Goes through all members, but the strip ignores a description that has not changed, so tools
    // hear only of real changes.
    for (int member = 1; member <= PartyTable::Count; ++member)
        describeMember(member);
}

void PartyWindow::moveToMember(int step)
{
    const int count = m_tabs->count();
    // Works from 0 and wraps at both ends. With 120 tabs, a step of -1 from tab 1 gives (0 - 1 +
    // 120) % 120 + 1 = 120, and a step of 1 from tab 120 gives 240 % 120 + 1 = 1. Adding the count
    // matters because % keeps a negative sign in C++.
    m_tabs->setCurrent((m_tabs->current() - 1 + step + count) % count + 1);
}

void PartyWindow::afterSave(const FileOutcome &outcome)
{
    describeMembers(); // the names as read back
    // With no member shown, or an outcome that does not count as saved, the boxes and the member's
    // edit state are left as they are.
    if (!m_currentMember || !StateDocument::savedAsLoaded(outcome))
        return;
    // The boxes keep their texts unless another program's change to the member shown came in
    // with the save.
    if (m_party.changedBySave(m_currentMember))
        showSelectedMember();
    else
        m_party.settle(m_currentMember);
}

void PartyWindow::afterLoad()
{
    // Has to come before showSelectedMember(), which does nothing while this action is disabled.
    // The strip keeps its tab over a second load, so the same member is shown again from the new
    // table.
    saveAction()->setEnabled(true);
    m_panel->setEnabled(true);
    describeMembers();
    showSelectedMember();
}
