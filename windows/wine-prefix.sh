#!/usr/bin/env bash
# Makes the Wine prefix that windows/wine-run.sh runs programs in, where it is missing: the
# prefix itself, and beside it the folder of fonts that the offscreen platform reads. The cross
# build's tests have it made by a fixture of their own before any of them starts; a run by hand
# has wine-run.sh make it.
#   windows/wine-prefix.sh WINE_PREFIX
set -euo pipefail
export WINEPREFIX="$1"
. "$(dirname "$0")/wine-env.sh"
mkdir -p "$(dirname "$WINEPREFIX")"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    make_wine_prefix
fi
# The offscreen platform on Windows knows only the fonts of one folder: there, the faces
# that the Linux tests see, from the packages of debian-packages.txt's fonts group.
fonts="$WINEPREFIX-fonts"
if [ ! -d "$fonts" ]; then
    rm -rf "$fonts.new"
    mkdir -p "$fonts.new"
    ln -s /usr/share/fonts/truetype/liberation/*.ttf /usr/share/fonts/truetype/terminus/*.ttf \
        "$fonts.new/"
    mv "$fonts.new" "$fonts"
fi
