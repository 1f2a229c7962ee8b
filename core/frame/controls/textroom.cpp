#include "textroom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>
#include <optional>
#include <unordered_map>
#include <utility>

namespace {

// QLineEdit keeps this much between its text and its contents on either side.
constexpr int LineMargin = 2;

// What the room keeper knows of a box, kept by the keeper rather than in the box's properties,
// since a property looked up by name in every paint cost a switch of member or port dearly.
struct Box
{
    int digits = 0;
    std::optional<bool> framed; // the box was built with a frame; known from its first fit
    bool thinFrame = false;     // it draws its own, in its place
};

QRect contentsRect(const QLineEdit *box)
{
    QStyleOptionFrame option;
    option.initFrom(box);
    option.rect = box->contentsRect();
    option.lineWidth =
        box->hasFrame() ? box->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &option, box) : 0;
    option.midLineWidth = 0;
    option.state |= QStyle::State_Sunken;
    if (box->isReadOnly())
        option.state |= QStyle::State_ReadOnly;
    option.features = QStyleOptionFrame::None;
    return box->style()->subElementRect(QStyle::SE_LineEditContents, &option, box);
}

// Cuts the style's text margins, the two sides alike, down to what leaves the box the room
// it needs; returns whether it then has that room.
bool trimMargins(QLineEdit *box, int needed)
{
    QMargins margins = box->textMargins();
    const int missing = needed - TextRoom::room(box);
    if (missing <= 0)
        return true;
    const int cut = std::min(missing, margins.left() + margins.right());
    const int fromRight = std::min(margins.right(), cut - std::min(margins.left(), (cut + 1) / 2));
    margins.setLeft(margins.left() - (cut - fromRight));
    margins.setRight(margins.right() - fromRight);
    box->setTextMargins(margins);
    return TextRoom::room(box) >= needed;
}

void drawThinFrame(QLineEdit *box)
{
    QPainter painter(box);
    const QPalette &colours = box->palette();
    const QColor text = colours.color(QPalette::Text);
    const QColor base = colours.color(QPalette::Base);
    painter.setPen(QColor((text.red() + base.red()) / 2, (text.green() + base.green()) / 2,
                          (text.blue() + base.blue()) / 2));
    painter.drawRect(box->rect().adjusted(0, 0, -1, -1));
}

// Fits the boxes it watches to each style, font and size, and draws a thin frame where a box
// has one.
class RoomKeeper : public QObject
{
public:
    // What is known of the box, from now until it is destroyed.
    Box &boxOf(QLineEdit *box)
    {
        const auto [entry, isNew] = m_boxes.try_emplace(box);
        // Before its memory can hold another box, which must not inherit what it knew.
        if (isNew)
            connect(box, &QObject::destroyed, this, [this](QObject *gone) { m_boxes.erase(gone); });
        return entry->second;
    }

    // What is known of the box; a default where nothing is.
    Box known(const QLineEdit *box) const
    {
        const auto entry = m_boxes.find(box);
        return entry == m_boxes.end() ? Box() : entry->second;
    }

    // The widest advance of a digit in the box's font, measured once for each font rather than
    // at every polish and resize of every box.
    qreal widestDigit(const QLineEdit *box)
    {
        // The font's size in pixels follows the screen's dots per inch.
        const std::pair<QFont, int> key(box->font(), box->logicalDpiY());
        const auto measured = m_widestDigit.constFind(key);
        if (measured != m_widestDigit.cend())
            return *measured;
        const QFontMetricsF metrics(box->font());
        qreal widest = 0;
        for (char16_t digit = u'0'; digit <= u'9'; ++digit)
            widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
        m_widestDigit.insert(key, widest);
        return widest;
    }

    void fit(QLineEdit *box)
    {
        // References into the map stay valid while other boxes come and go.
        Box &state = boxOf(box);
        if (!state.framed) // the window has chosen by the first polish
            state.framed = box->hasFrame();
        if (state.thinFrame) { // the new style may leave room for its own
            state.thinFrame = false;
            box->setFrame(true);
        }
        const int needed = TextRoom::needed(box);
        if (trimMargins(box, needed) || !box->hasFrame())
            return;
        box->setFrame(false);
        state.thinFrame = true;
        trimMargins(box, needed);
    }

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // A box that is being destroyed is a QLineEdit no more.
        auto *box = qobject_cast<QLineEdit *>(watched);
        if (!box)
            return false;
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::StyleChange:
        case QEvent::FontChange:
        case QEvent::Resize:
            fit(box);
            return false;
        case QEvent::Paint:
            if (!known(box).thinFrame)
                return false;
            box->removeEventFilter(this);
            QCoreApplication::sendEvent(box, event);
            box->installEventFilter(this);
            drawThinFrame(box);
            return true;
        default:
            return false;
        }
    }

private:
    // A node map, so that a reference to a box's entry outlives another's insertion.
    std::unordered_map<const QObject *, Box> m_boxes;
    QHash<std::pair<QFont, int>, qreal> m_widestDigit;
};

RoomKeeper &keeper()
{
    static RoomKeeper keeper;
    return keeper;
}

} // namespace

namespace TextRoom {

void keep(QLineEdit *box)
{
    keeper().boxOf(box);
    box->installEventFilter(&keeper());
    if (box->isVisible())
        keeper().fit(box);
}

void setDigits(QLineEdit *box, int digits)
{
    keeper().boxOf(box).digits = digits;
    if (box->isVisible())
        keeper().fit(box);
}

int room(const QLineEdit *box)
{
    const QMargins margins = box->textMargins();
    return contentsRect(box).width() - margins.left() - margins.right() - 2 * LineMargin;
}

int needed(const QLineEdit *box)
{
    const Box known = keeper().known(box);
    if (known.digits <= 0) {
        const int frame = known.framed.value_or(false) ? 1 : 0;
        return box->contentsRect().width() - 2 * frame - 2 * LineMargin;
    }
    // QLineEdit scrolls a text once its width and a pixel for the caret pass its room.
    return qRound(keeper().widestDigit(box) * known.digits) + 1;
}

} // namespace TextRoom
