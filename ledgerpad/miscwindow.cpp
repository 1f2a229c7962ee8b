#include "miscwindow.h"

#include "controls.h"
#include "entryrules.h"
#include "fonts.h"
#include "miscfields.h"
#include "twips.h"

#include <QLabel>
#include <QLineEdit>

#include <string_view>

namespace {

// Where each field's label and box stand: label left and top, box left, box width; and the
// label's index in Label1, where the headings take 5, 11 and 12.
struct Placement
{
    const char *box;
    int labelIndex;
    QPoint label;
    int boxLeft;
    int boxWidth;
};

constexpr Placement Placements[] = {
    {"txtWind", 0, {120, 600}, 840, 495},       {"txtCargo", 1, {120, 1080}, 840, 495},
    {"txtFlag", 2, {120, 1560}, 840, 495},      {"txtChest", 3, {120, 2040}, 840, 495},
    {"txtPortugal", 4, {1560, 600}, 2400, 615}, {"txtSpain", 6, {1560, 960}, 2400, 615},
    {"txtTurkey", 7, {1560, 1320}, 2400, 615},  {"txtEngland", 8, {1560, 1680}, 2400, 615},
    {"txtItaly", 9, {1560, 2040}, 2400, 615},   {"txtHolland", 10, {1560, 2400}, 2400, 615},
    {"txtGold", 13, {3240, 600}, 3720, 975},    {"txtDays", 14, {3240, 1080}, 4320, 375},
    {"txtPort", 15, {3240, 1560}, 3960, 735},
};

// The window places the fields by index, so its table must name their boxes in field order.
constexpr bool placementsFollowTheFields()
{
    if (std::size(Placements) != MiscFields::all().size())
        return false;
    for (std::size_t i = 0; i < std::size(Placements); ++i) {
        if (std::string_view(Placements[i].box) != MiscFields::all()[i].box)
            return false;
    }
    return true;
}
static_assert(placementsFollowTheFields());

// The field by its caption, without the colon, and what the box holds.
QString fieldToolTip(const MiscField &field, QString caption)
{
    if (caption.endsWith(u':'))
        caption.chop(1);
    if (field.kind == MiscField::Kind::Name)
        return MiscWindow::tr("%1, the name of the first port, at most %2 characters")
            .arg(caption)
            .arg(field.max);
    return MiscWindow::tr("%1, 0 to %2; a larger number becomes %2").arg(caption).arg(field.max);
}

} // namespace

MiscWindow::MiscWindow(FileChooser *chooser, MessageSink *messages, QWidget *parent)
    : EditorFrame(m_misc,
                  {tr("Corvanta Misc. Editor"), QSize(4785, 2820), QColor(0xB0, 0x7A, 0x22), 2,
                   tr("The values in %1 have changed on disk since it was loaded (perhaps the "
                      "emulator saved it)."),
                   chooser, messages},
                  parent)
{
    Controls::setWindowColours(clientArea(), Qt::black, Qt::white);
    createHeadings();
    createFields();
}

void MiscWindow::createHeadings()
{
    const QFont heading = Fonts::arial(12, true);
    const struct
    {
        int index;
        QString text;
        QPoint at;
    } headings[] = {{11, tr("Misc"), twipsPoint(120, 120)},
                    {5, tr("Fame"), twipsPoint(1560, 120)},
                    {12, tr("Other"), twipsPoint(3240, 120)}};
    for (const auto &h : headings) {
        QLabel *label = Controls::label(clientArea(), QStringLiteral("Label1(%1)").arg(h.index),
                                        h.text, h.at, heading);
        label->setAlignment(Qt::AlignCenter);
    }
}

void MiscWindow::createFields()
{
    const QFont labelFont = Fonts::arial(8.25, true);
    const auto &fields = MiscFields::all();
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const MiscField &field = fields[i];
        const Placement &at = Placements[i];
        const QString caption = tr(field.label);
        QLabel *label =
            Controls::label(clientArea(), QStringLiteral("Label1(%1)").arg(at.labelIndex), caption,
                            twipsPoint(at.label.x(), at.label.y()), labelFont);

        const QString name = QString::fromLatin1(field.box);
        const QRect geometry = twipsRect(at.boxLeft, at.label.y(), at.boxWidth, 255);
        QLineEdit *box = nullptr;
        if (field.kind == MiscField::Kind::Name) {
            box = Controls::nameBox(clientArea(), name, geometry, MiscFields::NameWidth);
            attachChangeRule(box, [this, box] { m_misc.setName(box->text()); });
        } else {
            box = Controls::textBox(clientArea(), name, geometry);
            attachNumberRule(box, field.max,
                             [this, i](qint64 value) { m_misc.setNumber(int(i), value); });
        }
        // The box takes its label's caption as its name, and each names the other.
        label->setBuddy(box);
        box->setToolTip(fieldToolTip(field, caption));
        m_boxes.append(box);
    }
}

// Each fill runs its box's rule, which hands the value back clamped: a value that its box
// clamped as it showed it is no edit.
void MiscWindow::showValues()
{
    for (qsizetype i = 0; i < m_boxes.size(); ++i)
        fillBox(m_boxes.at(i), m_misc.shownValue(int(i)));
    m_misc.settle(1);
}

void MiscWindow::afterLoad()
{
    showValues();
}

// A save whose read-back failed leaves the boxes as the player typed them.
void MiscWindow::afterSave(const FileOutcome &outcome)
{
    if (StateDocument::savedAsLoaded(outcome))
        showValues();
}
