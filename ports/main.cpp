#include "portwindow.h"

#include <QApplication>

int main(int argc, char *argv[])
{
    QApplication app(argc, argv);
    PortWindow window;
    window.show();
    return app.exec();
}
