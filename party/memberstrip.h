#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QWidget>

#include <optional>

// A tab strip that shows all party members' tabs at once, in rows above its page, each one
// click away. It paints its tabs itself, so that the window builds no 120 tab widgets.
class MemberStrip : public QWidget
{
    Q_OBJECT
public:
    static constexpr int Columns = 12;

    MemberStrip(int count, QWidget *parent = nullptr);

    int count() const { return static_cast<int>(m_captions.size()); }
    // The selected tab, from 1.
    int current() const { return m_current; }
    void setCurrent(int tab);
    void setCaption(int tab, const QString &caption);
    QString caption(int tab) const { return m_captions.at(tab - 1); }

    // Where a tab lies, and where the tabs end and the page begins.
    QRect tabRect(int tab) const;
    int pageTop() const;
    QRect pageRect() const;
    // The fill of a tab under the mouse: never that of the selected tab.
    QColor hoverColour() const;

Q_SIGNALS:
    // The selected tab changed, by mouse, keyboard or program.
    void currentChanged(int tab);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int tabAt(const QPoint &point) const;
    void setHovered(int tab);
    // The page with the style's tab-widget frame, where the region asks for it.
    void drawPage(QPainter &painter, const QRegion &region);
    QRect captionRect(int tab) const;
    void drawCaptions(QPainter &painter, const QList<int> &tabs);

    // Captions are numbers, so their glyphs are laid out once per font and put together
    // for each tab, rather than 120 texts shaped anew.
    struct Digits
    {
        QGlyphRun run; // "0123456789", in the tab font
        QList<qreal> advances;
        qreal ascent = 0;
        qreal descent = 0;
    };
    static Digits digitsFor(const QFont &font);

    QStringList m_captions;
    Digits m_digits;
    // Empty until the first paint: a default QFont equals the application's font, which is
    // the strip's too, so comparing with one would never lay the digits out.
    std::optional<QFont> m_digitsFont;
    int m_current = 1;
    int m_hovered = 0;
};
