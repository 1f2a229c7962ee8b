#pragma once

#include "stripkeys.h"
#include "tabfigures.h"

#include <QStringList>
#include <QWidget>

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
    // What a tab holds, shown as its tooltip and told to accessibility tools; empty for none.
    void setDescription(int tab, const QString &description);
    QString description(int tab) const { return m_descriptions.at(tab - 1); }
    // What a reader says of a tab: its caption, then its description.
    QString spokenTab(int tab) const;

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
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    int tabAt(const QPoint &point) const;
    // Tells accessibility tools that the selected tab holds the focus, where the strip has it.
    void tellFocusedTab();
    void setHovered(int tab);
    // The page with the style's tab-widget frame, where the region asks for it.
    void drawPage(QPainter &painter, const QRegion &region);
    QRect captionRect(int tab) const;
    void drawCaptions(QPainter &painter, const QList<int> &tabs);

    QStringList m_captions;
    QStringList m_descriptions;
    TabFigures m_figures;
    StripKeys m_keys;
    int m_current = 1;
    int m_hovered = 0;
};
