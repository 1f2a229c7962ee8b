#pragma once

#include <QScrollBar>

#include <functional>

// The port chooser: a horizontal scroll bar whose arrow keys move the way their arrows point,
// which tells accessibility tools the port it has chosen as text, its number and name
// ("6, Sevilla"), and whose track and thumb stand out in any style.
class PortSelector : public QScrollBar
{
    Q_OBJECT
public:
    explicit PortSelector(QWidget *parent = nullptr);

    // Where the chooser finds a port's name, from its number within its range.
    void setNameOf(std::function<QString(int)> nameOf);
    // The chosen port as tools are told it.
    QString spokenValue() const;
    // Tells tools the chosen port's text anew, as after a change of its name; while no tool
    // listens, it builds no text.
    void retell();

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<QString(int)> m_nameOf;
    QString m_told; // the text that tools were last told, empty while none listens
};
