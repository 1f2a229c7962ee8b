#include "textroom.h"

#include <QCoreApplication>
#include <QEvent>
#include <QFontMetricsF>
#include <QLineEdit>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include <algorithm>

namespace {

constexpr const char *Digits = "corvantaDigits";
constexpr const char *Framed = "corvantaFramed";       // the box was built with a frame
constexpr const char *ThinFrame = "corvantaThinFrame"; // it draws its own, in its place
// QLineEdit keeps this much between its text and its contents on either side.
constexpr int LineMargin = 2;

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

void fit(QLineEdit *box)
{
    if (!box->property(Framed).isValid()) // the window has chosen by the first polish
        box->setProperty(Framed, box->hasFrame());
    if (box->property(ThinFrame).toBool()) { // the new style may leave room for its own
        box->setProperty(ThinFrame, false);
        box->setFrame(true);
    }
    const int needed = TextRoom::needed(box);
    if (trimMargins(box, needed) || !box->hasFrame())
        return;
    box->setFrame(false);
    box->setProperty(ThinFrame, true);
    trimMargins(box, needed);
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

class RoomKeeper : public QObject
{
public:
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
            if (!box->property(ThinFrame).toBool())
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
};

} // namespace

namespace TextRoom {

void keep(QLineEdit *box)
{
    static RoomKeeper keeper;
    box->installEventFilter(&keeper);
    if (box->isVisible())
        fit(box);
}

void setDigits(QLineEdit *box, int digits)
{
    box->setProperty(Digits, digits);
    if (box->isVisible())
        fit(box);
}

int room(const QLineEdit *box)
{
    const QMargins margins = box->textMargins();
    return contentsRect(box).width() - margins.left() - margins.right() - 2 * LineMargin;
}

int needed(const QLineEdit *box)
{
    const int digits = box->property(Digits).toInt();
    if (digits <= 0) {
        const int frame = box->property(Framed).toBool() ? 1 : 0;
        return box->contentsRect().width() - 2 * frame - 2 * LineMargin;
    }
    const QFontMetricsF metrics(box->font());
    qreal widest = 0;
    for (char16_t digit = u'0'; digit <= u'9'; ++digit)
        widest = std::max(widest, metrics.horizontalAdvance(QChar(digit)));
    // QLineEdit scrolls a text once its width and a pixel for the caret pass its room.
    return qRound(widest * digits) + 1;
}

} // namespace TextRoom
