// Prints the MIME type that Qt's database gives each file, one a line, as Qt-based file
// managers and dialogs type them. The database is read from XDG_DATA_DIRS.
//   corvanta_mimetypeof FILE...

#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    const QMimeDatabase database;
    for (const QString &path : QCoreApplication::arguments().mid(1))
        std::printf("%s\n", qPrintable(database.mimeTypeForFile(path).name()));
    return 0;
}
