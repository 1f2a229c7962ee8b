#include "framesystem.h"

#include "statepath.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>

#include <windows.h>

#include <shellapi.h>

namespace FrameSystem {

// Windows hands argv over in the ANSI code page, which may lack the name's letters; the wide
// command line holds every name, split as Qt's own arguments split it.
Arguments commandLine(int, char *[])
{
    Arguments arguments;
    int count = 0;
    if (wchar_t **wide = ::CommandLineToArgvW(::GetCommandLineW(), &count)) {
        for (int i = 0; i < count; ++i) {
            const QString argument = QString::fromWCharArray(wide[i]);
            arguments.text.append(argument);
            arguments.native.append(StatePath::fromText(argument));
        }
        ::LocalFree(wide);
    }
    return arguments;
}

// Text holds every name that Windows gives.
QByteArray workingFolder()
{
    return StatePath::fromText(QDir::currentPath());
}

QList<QByteArray> namesIn(const QString &folder)
{
    QList<QByteArray> names;
    for (const QString &name : QDir(folder).entryList(QDir::AllEntries | QDir::Hidden |
                                                      QDir::System | QDir::NoDotAndDotDot))
        names.append(StatePath::fromText(name));
    return names;
}

// No face that Windows brings has Terminus's hand-set pixels, and its own Terminal is a bitmap
// font of a few fixed sizes, which come out too small at 150 and 200 %. Terminus's TTF holds
// bitmaps for the sizes those scales ask for.
void addCarriedFonts()
{
    QFontDatabase::addApplicationFont(QCoreApplication::applicationDirPath() +
                                      QStringLiteral("/fonts/TerminusTTF.ttf"));
}

} // namespace FrameSystem
