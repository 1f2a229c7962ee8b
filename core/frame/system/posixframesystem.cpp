#include "framesystem.h"

#include "statepath.h"

#include <cerrno>
#include <vector>

#include <dirent.h>
#include <unistd.h>

namespace FrameSystem {

Arguments commandLine(int argc, char *argv[])
{
    Arguments arguments;
    for (int i = 0; i < argc; ++i) {
        arguments.text.append(QString::fromLocal8Bit(argv[i]));
        // The system's own bytes of each argument, whatever their encoding, name the file.
        arguments.native.append(QByteArray(argv[i]));
    }
    return arguments;
}

// The folder's own name may not survive text, so it comes from the system as bytes.
QByteArray workingFolder()
{
    std::vector<char> buffer(4096);
    while (!::getcwd(buffer.data(), buffer.size())) {
        if (errno != ERANGE)
            return {};
        buffer.resize(buffer.size() * 2);
    }
    return QByteArray(buffer.data());
}

// Qt's own listing leaves out a name that does not survive text, which may be the very name
// that is looked for.
QList<QByteArray> namesIn(const QString &folder)
{
    QList<QByteArray> names;
    DIR *dir = ::opendir(StatePath::fromText(folder).constData());
    if (!dir)
        return names;
    while (const dirent *entry = ::readdir(dir))
        names.append(QByteArray(entry->d_name));
    ::closedir(dir);
    return names;
}

// The packages of the system bring every face that the programs name.
void addCarriedFonts() {}

} // namespace FrameSystem
