/*
 * Creates the application before its window, then runs the event loop.
 */
#include "partywindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PartyWindow window;
    window.show();
    return app.exec();
}
