#pragma once

#include <QColor>
#include <QDialog>

// The About box that all three editors share.
class AboutBox : public QDialog
{
    Q_OBJECT
public:
    AboutBox(const QColor &accent, int seriesNumber, QWidget *parent = nullptr);

    static QString creditsText(int seriesNumber);

protected:
    void showEvent(QShowEvent *event) override;

private:
    bool m_placed = false;
};
