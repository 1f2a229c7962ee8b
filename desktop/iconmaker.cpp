// Writes a program's window icon into a hicolor icon tree at build time, as SVG and as PNGs,
// so the desktop's menus show the very drawing the window carries.
//   corvanta_iconmaker PROGRAM ICON-NAME HICOLOR-DIR SIZE...

#include "miscwindow.h"
#include "partywindow.h"
#include "portwindow.h"

#include <QApplication>
#include <QDir>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>

namespace {

// Maps a program's name to a function that builds its window, so only the window asked for is
// constructed. An unknown name gives null, which main() reports. The caller owns the window.
std::unique_ptr<EditorFrame> windowOf(const QString &program)
{
    static const std::map<QString, std::function<std::unique_ptr<EditorFrame>()>> windows = {
        {QStringLiteral("rosterpad"),
         [] {
             return std::make_unique<PartyWindow>();
         }},
        {QStringLiteral("ledgerpad"),
         [] {
             return std::make_unique<MiscWindow>();
         }},
        {QStringLiteral("harborpad"),
         [] {
             return std::make_unique<PortWindow>();
         }},
    };
    const auto found = windows.find(program);
    return found == windows.end() ? nullptr : found->second();
}

bool writeSvg(const QIcon &icon, const QString &path, const QString &title)
{
    constexpr int Side = 256;
    QSvgGenerator svg;
    svg.setFileName(path);
    svg.setSize(QSize(Side, Side));
    svg.setViewBox(QRect(0, 0, Side, Side));
    svg.setTitle(title);
    QPainter painter;
    // begin() opens the output file, so a path that cannot be written is noticed here. It is
    // called explicitly because the painter's constructor returns no result.
    if (!painter.begin(&svg))
        return false;
    icon.paint(&painter, QRect(0, 0, Side, Side));
    // The SVG document is written out when painting ends, so this call must come before the result
    // is known.
    return painter.end();
}

bool writePng(const QIcon &icon, const QString &path, int side)
{
    QImage image(side, side, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised pixels; without this fill, the parts the icon leaves clear
    // would show garbage.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    icon.paint(&painter, QRect(0, 0, side, side));
    // The painter must let go of the image before it is saved.
    painter.end();
    return image.save(path, "PNG");
}

} // namespace

int main(int argc, char *argv[])
{
    // Qt takes its own options, such as -platform, out of the arguments here, so the positions
    // counted below hold even when a build passes them.
    QApplication app(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    // Five counts the program's own name, so at least one size is required. A wrong command line
    // exits with 2, a failed write with 1.
    if (arguments.size() < 5) {
        std::fputs("usage: corvanta_iconmaker PROGRAM ICON-NAME HICOLOR-DIR SIZE...\n", stderr);
        return 2;
    }
    const std::unique_ptr<EditorFrame> window = windowOf(arguments.at(1));
    if (!window) {
        std::fprintf(stderr, "corvanta_iconmaker: no program %s\n", qPrintable(arguments.at(1)));
        return 2;
    }
    const QIcon icon = window->emblem();
    const QString name = arguments.at(2);
    const QDir root(arguments.at(3));

    // Makes the folder and any missing parents under the root and returns the file's path, or an
    // empty string on failure.
    auto place = [&](const QString &folder, const QString &file) -> QString {
        if (!root.mkpath(folder))
            return {};
        return root.filePath(folder + u'/' + file);
    };
    const QString svgPath = place(QStringLiteral("scalable/apps"), name + QStringLiteral(".svg"));
    if (svgPath.isEmpty() || !writeSvg(icon, svgPath, window->windowTitle())) {
        std::fprintf(stderr, "corvanta_iconmaker: cannot write %s\n", qPrintable(svgPath));
        return 1;
    }
    // Sizes start at the fifth argument: "48" writes 48x48/apps/NAME.png. Text that is no number,
    // or a side below 1, leaves the path empty and ends the run; icons already written stay.
    for (qsizetype i = 4; i < arguments.size(); ++i) {
        bool ok = false;
        const int side = arguments.at(i).toInt(&ok);
        const QString folder = QStringLiteral("%1x%1/apps").arg(side);
        const QString pngPath =
            ok && side > 0 ? place(folder, name + QStringLiteral(".png")) : QString();
        if (pngPath.isEmpty() || !writePng(icon, pngPath, side)) {
            std::fprintf(stderr, "corvanta_iconmaker: cannot write the %s icon\n",
                         qPrintable(arguments.at(i)));
            return 1;
        }
    }
    return 0;
}
