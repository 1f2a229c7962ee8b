#!/usr/bin/env bash
# The portable zip holds everything the programs load, stripped, and every licence: each
# program and DLL imports only DLLs that the zip holds or that Windows itself brings. Each
# program carries the version details and the manifest that Windows reads from it.
#   zipcontents.sh ZIP WORK_DIR "PROGRAM:TITLE…" VERSION   (TITLE's spaces as underscores)
set -euo pipefail
zip="$1" work="$2" version="$4"
read -r -a titled <<<"$3"
titled=("${titled[@]//_/ }")
programs=("${titled[@]%%:*}")
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/peresources.sh"
[ -f "$zip" ] || fail "$zip is missing: pack it with cpack first (./build.sh windows does)"
rm -rf "$work" && mkdir -p "$work"
unzip -q "$zip" -d "$work"
top="$work/$(basename "$zip" .zip)"
[ -d "$top" ] || fail "the zip does not unpack into one folder named $(basename "$zip" .zip)"

expected=(Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll
    styles/qwindowsvistastyle.dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll
    fonts/TerminusTTF.ttf licenses/corvanta-editors.txt licenses/qt/LGPL-3.0-only.txt
    licenses/qt/GPL-3.0-only.txt licenses/qt/qt-source.txt licenses/terminus/OFL-1.1.txt
    licenses/terminus/terminus.txt)
for program in "${programs[@]}"; do expected+=("$program.exe"); done
for file in "${expected[@]}"; do
    [ -s "$top/$file" ] || fail "$file is missing from the zip"
done
grep -q 'qt6-base_6\.4\.2.*\.dsc' "$top/licenses/qt/qt-source.txt" \
    || fail "qt-source.txt does not say which Debian source Qt was built from"
head -n 1 "$top/licenses/corvanta-editors.txt" | grep -qx 'MIT License' \
    || fail "our licence is not the MIT text as it is read: $(head -n 3 "$top/licenses/corvanta-editors.txt")"
for library in zlib libpng freetype harfbuzz-ng pcre2; do
    [ -n "$(ls -A "$top/licenses/qt/3rdparty/$library" 2>/dev/null)" ] \
        || fail "the licence of Qt's bundled $library is missing"
done
# Nothing of Qt beyond what the programs load: no test library, no second platform.
for file in Qt6Test.dll platforms/qoffscreen.dll; do
    [ ! -e "$top/$file" ] || fail "$file is in the zip, though no program loads it"
done

# Windows' own DLLs, as Wine mirrors them; the api-ms-win-* sets resolve inside Windows.
system_dlls="$(ls /usr/lib/x86_64-linux-gnu/wine/x86_64-windows/ | tr 'A-Z' 'a-z')"
shipped="$(cd "$top" && find . -iname '*.dll' -printf '%f\n' | tr 'A-Z' 'a-z')"
while IFS= read -r -d '' binary; do
    name="${binary#"$top"/}"
    x86_64-w64-mingw32-objdump -h "$binary" | grep -q '\.debug_' && fail "$name is not stripped"
    x86_64-w64-mingw32-objdump -h "$binary" | grep -q '\.gnu_debuglink' && fail "$name links debug data"
    while read -r dll; do
        lower="$(tr 'A-Z' 'a-z' <<<"$dll")"
        grep -qxF "$lower" <<<"$shipped" && continue
        grep -qxF "$lower" <<<"$system_dlls" && continue
        case "$lower" in api-ms-win-*) continue ;; esac
        fail "$name imports $dll, which neither the zip nor Windows holds"
    done < <(x86_64-w64-mingw32-objdump -p "$binary" | sed -n 's/^[[:space:]]*DLL Name: //p')
done < <(find "$top" \( -iname '*.exe' -o -iname '*.dll' \) -print0)

for entry in "${titled[@]}"; do
    program="${entry%%:*}" exe="$top/${entry%%:*}.exe"
    has_our_details "$exe" "${entry#*:}" "$version"
    read_our_manifest "$exe" "$program" "$version"
    grep -qE '<longPathAware [^>]*>true</longPathAware>' <<<"$manifest" \
        || fail "$program.exe's manifest is not long-path aware"
    # Qt sets the DPI awareness itself; a manifest's setting would come first and win.
    grep -qiE 'dpiAware' <<<"$manifest" && fail "$program.exe's manifest sets the DPI awareness"
done
echo "The zip holds ${#expected[@]} expected files; every import resolves; each program has its details."
