/*
 * Shows one misc editor window; the QApplication comes first because Qt needs it before a widget
 * is made.
 */
#include "miscwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    MiscWindow window;
    window.show();
    return app.exec();
}
