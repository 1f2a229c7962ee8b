#pragma once

#include <QColor>
#include <QDialog>
#include <QFont>

// The About box that all three editors share.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    AboutBox(const QColor &accent, int seriesNumber, QWidget *parent = nullptr);

    static QString creditsText(int seriesNumber);
    // The font as given where the text fits the width; otherwise condensed, at the same size,
    // to the widest stretch at which it fits.
    static QFont fittedFont(QFont font, const QString &text, int width);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};
