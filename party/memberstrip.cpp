#include "memberstrip.h"

#include <QFontMetricsF>
#include <QKeyEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QTextLayout>

#include <algorithm>

namespace {

constexpr int TabHeight = 21;
constexpr int Margin = 2;

} // namespace

MemberStrip::MemberStrip(int count, QWidget *parent) : QWidget(parent), m_captions(count)
{
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

void MemberStrip::setCurrent(int tab)
{
    tab = std::clamp(tab, 1, count());
    if (tab == m_current)
        return;
    update(tabRect(m_current).adjusted(-2, -2, 2, 2));
    m_current = tab;
    update(tabRect(m_current).adjusted(-2, -2, 2, 2));
    Q_EMIT currentChanged(tab);
}

void MemberStrip::setCaption(int tab, const QString &caption)
{
    m_captions[tab - 1] = caption;
    update(tabRect(tab));
}

QRect MemberStrip::tabRect(int tab) const
{
    const int index = tab - 1;
    const int row = index / Columns;
    const int column = index % Columns;
    const int usable = width() - 2 * Margin;
    const int left = Margin + usable * column / Columns;
    const int right = Margin + usable * (column + 1) / Columns;
    return QRect(left, Margin + row * TabHeight, right - left, TabHeight);
}

int MemberStrip::pageTop() const
{
    const int rows = (count() + Columns - 1) / Columns;
    return Margin + rows * TabHeight;
}

int MemberStrip::tabAt(const QPoint &point) const
{
    if (point.y() < Margin || point.y() >= pageTop() || point.x() < Margin ||
        point.x() >= width() - Margin)
        return 0;
    const int row = (point.y() - Margin) / TabHeight;
    const int column = (point.x() - Margin) * Columns / (width() - 2 * Margin);
    const int tab = row * Columns + column + 1;
    return tab <= count() ? tab : 0;
}

void MemberStrip::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    const QPalette &colours = palette();

    // The page, raised like a tab control's.
    QStyleOptionFrame page;
    page.initFrom(this);
    page.rect = QRect(0, pageTop() - 1, width(), height() - pageTop() + 1);
    style()->drawPrimitive(QStyle::PE_FrameTabWidget, &page, &painter, this);

    const QColor border = colours.color(QPalette::Mid);
    for (int tab = 1; tab <= count(); ++tab) {
        const QRect cell = tabRect(tab);
        if (!event->rect().intersects(cell.adjusted(-2, -2, 2, 2)))
            continue;
        const bool selected = tab == m_current;
        const QRect shape = cell.adjusted(0, selected ? 0 : 2, -1, 0);
        QColor fill = selected ? colours.color(QPalette::Base) : colours.color(QPalette::Button);
        if (!selected && tab == m_hovered && isEnabled())
            fill = fill.lighter(108);
        painter.fillRect(shape, fill);
        painter.setPen(border);
        painter.drawRect(shape.adjusted(0, 0, 0, -1));
        if (selected) {
            painter.fillRect(QRect(shape.left() + 1, shape.top() + 1, shape.width() - 1, 2),
                             colours.color(QPalette::Highlight));
        }
        painter.setPen(colours.color(QPalette::ButtonText));
        drawCaption(painter, shape, tab);
        if (selected && hasFocus()) {
            QPen focus(colours.color(QPalette::Highlight));
            focus.setStyle(Qt::DotLine);
            painter.setPen(focus);
            painter.drawRect(shape.adjusted(2, 4, -3, -3));
        }
    }
}

MemberStrip::Digits MemberStrip::digitsFor(const QFont &font)
{
    const QString text = QStringLiteral("0123456789");
    QTextLayout layout(text, font);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    Digits digits;
    const QList<QGlyphRun> runs = layout.glyphRuns();
    if (runs.size() != 1 || runs.first().glyphIndexes().size() != text.size())
        return digits;
    digits.run = runs.first();
    const QFontMetricsF metrics(font);
    for (QChar c : text)
        digits.advances.append(metrics.horizontalAdvance(c));
    digits.ascent = metrics.ascent();
    digits.descent = metrics.descent();
    return digits;
}

void MemberStrip::drawCaption(QPainter &painter, const QRect &shape, int tab)
{
    if (m_digitsFont != font()) {
        m_digitsFont = font();
        m_digits = digitsFor(font());
    }
    const Digits &digits = m_digits;
    const QString &caption = m_captions.at(tab - 1);
    const bool allDigits =
        !caption.isEmpty() &&
        std::all_of(caption.begin(), caption.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    if (digits.advances.isEmpty() || !allDigits) {
        painter.drawText(shape, Qt::AlignCenter, caption);
        return;
    }

    QList<quint32> glyphs;
    QList<QPointF> positions;
    qreal width = 0;
    for (QChar c : caption) {
        const int digit = c.unicode() - u'0';
        glyphs.append(digits.run.glyphIndexes().at(digit));
        positions.append(QPointF(width, 0));
        width += digits.advances.at(digit);
    }
    QGlyphRun run = digits.run;
    run.setGlyphIndexes(glyphs);
    run.setPositions(positions);
    const qreal baseline = shape.top() + (shape.height() + digits.ascent - digits.descent) / 2;
    painter.drawGlyphRun(QPointF(shape.left() + (shape.width() - width) / 2, baseline), run);
}

void MemberStrip::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    if (const int tab = tabAt(event->position().toPoint()))
        setCurrent(tab);
}

void MemberStrip::mouseMoveEvent(QMouseEvent *event)
{
    setHovered(tabAt(event->position().toPoint()));
}

void MemberStrip::leaveEvent(QEvent *)
{
    setHovered(0);
}

void MemberStrip::setHovered(int tab)
{
    if (tab == m_hovered)
        return;
    if (m_hovered)
        update(tabRect(m_hovered));
    m_hovered = tab;
    if (m_hovered)
        update(tabRect(m_hovered));
}

void MemberStrip::keyPressEvent(QKeyEvent *event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        setCurrent(m_current - 1);
        break;
    case Qt::Key_Right:
        setCurrent(m_current + 1);
        break;
    case Qt::Key_Up:
        setCurrent(m_current - Columns);
        break;
    case Qt::Key_Down:
        setCurrent(m_current + Columns);
        break;
    case Qt::Key_Home:
        setCurrent(1);
        break;
    case Qt::Key_End:
        setCurrent(count());
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void MemberStrip::focusInEvent(QFocusEvent *)
{
    update(tabRect(m_current));
}

void MemberStrip::focusOutEvent(QFocusEvent *)
{
    update(tabRect(m_current));
}
