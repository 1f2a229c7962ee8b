#!/usr/bin/env bash
# Cross-builds the parts of Debian's Qt that the editors and their tests use, with mingw-w64,
# into a cache keyed by the version: build-windows/qt-<version>/. A second run finds the
# cache's stamp and does nothing.
#   windows/build-qt.sh BUILD_FOLDER [jobs]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="$(mkdir -p "$1" && cd "$1" && pwd)"
jobs="${2:-$(nproc)}"
version=6.4.2
prefix="$out/qt-$version"
source "$root/tools/progress.sh"

# A private source list, state and cache, so that the machine's apt configuration is never
# touched: the archive's address and suites are read from the machine's own sources.
apt_dir="$out/apt"
mkdir -p "$apt_dir/state/lists/partial" "$apt_dir/cache/archives/partial" "$apt_dir/src"
sources="$apt_dir/sources.list"
: >"$sources"
for file in /etc/apt/sources.list.d/*.sources; do
    [ -e "$file" ] || continue
    # deb822: a paragraph per entry; URIs and Suites may hold several words.
    awk -v out="$sources" '
        function flush() {
            if (uris != "" && suites != "" && types ~ /deb/) {
                n = split(uris, u, " "); m = split(suites, s, " ")
                for (i = 1; i <= n; i++) for (j = 1; j <= m; j++)
                    printf "deb-src %s%s %s %s\n", (signed != "" ? "[signed-by=" signed "] " : ""), u[i], s[j], comps >> out
            }
            types = uris = suites = comps = signed = ""
        }
        /^[[:space:]]*$/ { flush(); next }
        /^#/ { next }
        /^Types:/ { sub(/^Types:[[:space:]]*/, ""); types = $0 }
        /^URIs:/ { sub(/^URIs:[[:space:]]*/, ""); uris = $0 }
        /^Suites:/ { sub(/^Suites:[[:space:]]*/, ""); suites = $0 }
        /^Components:/ { sub(/^Components:[[:space:]]*/, ""); comps = $0 }
        /^Signed-By:/ { sub(/^Signed-By:[[:space:]]*/, ""); signed = $0 }
        END { flush() }' "$file"
done
if [ -f /etc/apt/sources.list ]; then
    sed -n 's/^[[:space:]]*deb\(-src\)\?[[:space:]]\+/deb-src /p' /etc/apt/sources.list >>"$sources"
fi
sort -u -o "$sources" "$sources"
[ -s "$sources" ] || { echo "No Debian archive found in the machine's apt sources." >&2; exit 1; }
apt_private=(-o "Dir::Etc::SourceList=$sources" -o Dir::Etc::SourceParts=/dev/null
    -o "Dir::State=$apt_dir/state" -o "Dir::Cache=$apt_dir/cache")

src="$(find "$apt_dir/src" -maxdepth 1 -type d -name "qt6-base-$version*" | head -n 1)"
if [ -z "$src" ]; then
    apt-get "${apt_private[@]}" -qq update >"$apt_dir/update.log" 2>&1 \
        || { cat "$apt_dir/update.log" >&2; exit 1; }
    # The Debian revision is whatever the archive holds today; the upstream version is fixed.
    debian_version="$(apt-cache "${apt_private[@]}" showsrc qt6-base \
        | sed -n "s/^Version: \($version[+-].*\)/\1/p" | head -n 1)"
    [ -n "$debian_version" ] || { echo "The archive holds no qt6-base $version." >&2; exit 1; }
    echo "Fetching qt6-base $debian_version's source" >&2
    (cd "$apt_dir/src" && progress_run "$apt_dir/source.log" "apt-get source" \
        apt-get "${apt_private[@]}" -q source "qt6-base=$debian_version") \
        || { cat "$apt_dir/source.log" >&2; exit 1; }
    src="$(find "$apt_dir/src" -maxdepth 1 -type d -name "qt6-base-$version*" | head -n 1)"
fi
[ -n "$src" ] || { echo "qt6-base $version's source did not unpack." >&2; exit 1; }

# Qt's source holds its licence texts and those of the libraries it bundles; the zip ships
# them with where the source is from.
gather_licences() {
    local licences="$prefix/licenses"
    rm -rf "$licences"
    mkdir -p "$licences/3rdparty"
    cp "$src/LICENSES/LGPL-3.0-only.txt" "$src/LICENSES/GPL-3.0-only.txt" "$licences/"
    local library file
    for library in zlib libpng freetype harfbuzz-ng pcre2 md4c double-conversion easing blake2 \
        sha1 sha3 md4 md5 rfc6234 tinycbor pixman icc; do
        [ -d "$src/src/3rdparty/$library" ] || continue
        mkdir -p "$licences/3rdparty/$library"
        for file in "$src/src/3rdparty/$library"/*; do
            case "$(basename "$file")" in
            LICEN[CS]E* | *-LICENSE* | COPYING* | qt_attribution.json | FTL.TXT)
                cp "$file" "$licences/3rdparty/$library/" ;;
            esac
        done
    done
    [ -f "$src/src/3rdparty/freetype/docs/FTL.TXT" ] \
        && cp "$src/src/3rdparty/freetype/docs/FTL.TXT" "$licences/3rdparty/freetype/"
    basename "$(find "$apt_dir/src" -maxdepth 1 -name 'qt6-base_*.dsc' | head -n 1)" >"$licences/SOURCE"
}

work="$out/qt-$version-build"
# A cache from before the licences were gathered gets them without a rebuild.
if [ -f "$prefix/.complete" ]; then
    [ -f "$prefix/licenses/SOURCE" ] && [ -d "$prefix/licenses/3rdparty" ] || gather_licences
    echo "$prefix"
    exit 0
fi
# A build that stopped half-way goes on where it stopped: configuring again keeps the objects
# that are still current.
rm -rf "$prefix"
mkdir -p "$work"
# Only the modules, plugins and widget classes the programs and their tests use; everything
# else off (a third of Widgets is views, dialogs and the graphics scene that they never show), so
# that the build stays short on a small machine. Debian's source has no wintab.h, hence no
# tablet events; the Windows platform plugin of 6.4 needs OpenGL, loaded at run time. Text is
# drawn by GDI, 6.4's default on Windows: DirectWrite's font database needs Direct2D beside
# it, and the Direct2D platform plugin is one the programs never load.
echo "Configuring Qt $version for Windows" >&2
progress_run "$work/configure.log" "Qt's configure" cmake -S "$src" -B "$work" -G Ninja \
    -DCMAKE_TOOLCHAIN_FILE="$root/windows/mingw-toolchain.cmake" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="/usr/lib/$(gcc -print-multiarch)/cmake" \
    -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
    -DBUILD_SHARED_LIBS=ON -DQT_QMAKE_TARGET_MKSPEC=win32-g++ \
    -DFEATURE_tabletevent=OFF -DINPUT_opengl=dynamic \
    -DFEATURE_sql=OFF -DFEATURE_network=OFF -DFEATURE_dbus=OFF -DFEATURE_printsupport=OFF \
    -DFEATURE_concurrent=OFF -DFEATURE_xml=OFF -DFEATURE_testlib=ON -DFEATURE_widgets=ON \
    -DFEATURE_gui=ON -DFEATURE_opengl=ON -DFEATURE_opengl_dynamic=ON \
    -DFEATURE_system_zlib=OFF -DFEATURE_system_pcre2=OFF -DFEATURE_system_png=OFF \
    -DFEATURE_system_jpeg=OFF -DFEATURE_jpeg=OFF -DFEATURE_system_freetype=OFF \
    -DFEATURE_freetype=ON -DFEATURE_system_harfbuzz=OFF -DFEATURE_harfbuzz=ON \
    -DFEATURE_gif=OFF -DFEATURE_ico=ON -DFEATURE_sql_sqlite=OFF \
    -DFEATURE_icu=OFF -DFEATURE_vulkan=OFF -DFEATURE_direct2d=OFF \
    -DFEATURE_directwrite=OFF -DFEATURE_directwrite3=OFF \
    -DFEATURE_sessionmanager=ON -DFEATURE_accessibility=ON \
    -DFEATURE_androiddeployqt=OFF -DFEATURE_openssl=OFF \
    -DFEATURE_graphicsview=OFF -DFEATURE_graphicseffect=OFF -DFEATURE_mdiarea=OFF \
    -DFEATURE_calendarwidget=OFF -DFEATURE_datetimeedit=OFF -DFEATURE_dockwidget=OFF \
    -DFEATURE_toolbox=OFF -DFEATURE_textbrowser=OFF -DFEATURE_wizard=OFF \
    -DFEATURE_colordialog=OFF -DFEATURE_fontdialog=OFF -DFEATURE_fontcombobox=OFF \
    -DFEATURE_errormessage=OFF -DFEATURE_progressdialog=OFF \
    -DFEATURE_undocommand=OFF -DFEATURE_undostack=OFF -DFEATURE_undogroup=OFF \
    -DFEATURE_undoview=OFF -DFEATURE_lcdnumber=OFF -DFEATURE_dial=OFF \
    -DFEATURE_keysequenceedit=OFF -DFEATURE_tablewidget=OFF -DFEATURE_treewidget=OFF \
    -DFEATURE_listwidget=OFF -DFEATURE_splashscreen=OFF -DFEATURE_commandlinkbutton=OFF \
    -DFEATURE_syntaxhighlighter=OFF -DFEATURE_style_stylesheet=OFF -DFEATURE_columnview=OFF \
    -DFEATURE_datawidgetmapper=OFF -DFEATURE_pdf=OFF -DFEATURE_textodfwriter=OFF \
    -DFEATURE_textmarkdownreader=OFF -DFEATURE_textmarkdownwriter=OFF -DFEATURE_movie=OFF \
    || { tail -n 60 "$work/configure.log" >&2; exit 1; }
# Ninja writes a line per step where its output is no terminal: the progress line shows the
# last, with its [n/N]. The build is long and wants no answer soon, so it yields the processor
# to whatever else runs: the player's desktop, or CI's other work beside it.
echo "Building Qt $version for Windows with $jobs jobs" >&2
progress_run "$work/build.log" "Qt's build" nice -n 19 cmake --build "$work" --parallel "$jobs" \
    || { grep -m 20 -B2 -A8 'error' "$work/build.log" >&2 || tail -n 60 "$work/build.log" >&2; exit 1; }
cmake --install "$work" >"$work/install.log" 2>&1 || { tail -n 40 "$work/install.log" >&2; exit 1; }
gather_licences
touch "$prefix/.complete"
echo "$prefix"
