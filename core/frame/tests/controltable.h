#pragma once

#include <QAccessible>
#include <QMetaType>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>

class QMainWindow;
class QWidget;

// The rows that each window's table of controls gives, and the one check that every window's
// test runs on each row: where a control stands, how it looks, and how it is named.
namespace ControlTable {

// The colours a control paints with.
enum class Colours {
    Unchecked,
    WhiteOnBlack, // white text on the black client area
    System,       // the system's, in every colour group
};

// Where one control stands, in twips, and what the table says of its looks.
struct Place
{
    QString name;
    QString container; // empty: the window's client area
    QRect twips;       // with sizedToText, a width of 0: the table gives no size
    bool sizedToText = false;
    qreal points = 0; // 0: the font's size is not the table's to say
    std::optional<bool> bold;
    Colours colours = Colours::Unchecked;
    std::optional<bool> framed;   // a box's frame
    std::optional<bool> centred;  // a label's text
    std::optional<int> maxLength; // a box's
    QString text;                 // a label's, where the row checks it
};

// How a control tells a screen reader what it is.
struct Named
{
    Named() = default;
    Named(QString objectName, QString accessibleName, QString tip, QAccessible::Role kind,
          QString caption = {})
        : control(std::move(objectName)), name(std::move(accessibleName)), toolTip(std::move(tip)),
          role(kind), label(std::move(caption))
    {
    }

    QString control;
    QString name;
    QString toolTip;
    QAccessible::Role role = QAccessible::NoRole;
    QString label; // the label that names the control, if any
};

// One row a place, named after its control.
void addPlaceRows(const QList<Place> &places);
// The place of the current row stands in `window` as the table puts it; with a size, the
// client area is of that size in twips and painted black.
void verifyPlace(const QMainWindow *window, const QSize &blackClientTwips = {});

// One row a control, under the row's own name.
void addNamedRows(const QList<std::pair<const char *, Named>> &rows);
// The control of the current row says what it is, and a label and the box it names point at
// each other; no control claims to control the window.
void verifyNamed(const QWidget *window);
void verifyNamed(const QWidget *window, const Named &row);

} // namespace ControlTable

Q_DECLARE_METATYPE(ControlTable::Place)
Q_DECLARE_METATYPE(ControlTable::Named)
