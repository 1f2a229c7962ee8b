/*
 * Takes over a check box's painting through an event filter, which draws the style's indicator,
 * then the caption in the WindowText role, and consumes the paint event so that the box does not
 * draw itself over the result.
 */
#include "checkcaption.h"

#include <QCheckBox>
#include <QEvent>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace {

class CaptionPainter : public QObject
{
public:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *box = qobject_cast<QCheckBox *>(watched);
        if (!box || event->type() != QEvent::Paint)
            return false;
        QStyleOptionButton option;
        option.initFrom(box);
        // initFrom() sets only what all widgets share, so the checked and pressed states are added
        // here.
        option.state |= box->isChecked() ? QStyle::State_On : QStyle::State_Off;
        if (box->isDown())
            option.state |= QStyle::State_Sunken;
        option.text = box->text();
        const QRect caption =
            box->style()->subElementRect(QStyle::SE_CheckBoxContents, &option, box);
        QStylePainter painter(box);
        QStyleOptionButton indicator = option;
        indicator.rect = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, indicator);
        painter.drawItemText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic,
                             box->palette(), box->isEnabled(), box->text(), QPalette::WindowText);
        return true;
    }
};

} // namespace

namespace CheckCaption {

void paintInWindowText(QCheckBox *box)
{
    // The filter holds no state, so one instance serves each box; Qt keeps it once on a box given
    // twice.
    static CaptionPainter painter;
    box->installEventFilter(&painter);
}

} // namespace CheckCaption
