#!/usr/bin/env bash
# Installs with setup.exe /S into a Wine prefix of this test's own, beside another program's
# claims on the same types, checks the files, the start-menu entries and the registry, then
# uninstalls with /S and checks that everything of ours is gone and the other program's
# claims stay.
#   installer.sh SETUP_EXE WORK_DIR "PROGRAM…" "SUFFIX…"
set -euo pipefail
setup="$1" work="$2"
read -r -a programs <<<"$3"
read -r -a suffixes <<<"$4"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$setup" ] || fail "$setup is missing: pack it with cpack first (./build.sh windows does)"

rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX="$work/prefix"
. "$(dirname "$0")/../wine-env.sh"
unset DISPLAY
make_wine_prefix
trap 'wineserver -k 2>/dev/null || true' EXIT

classes='HKLM\Software\Classes'
# Prints a key's values and subkeys, or fails where the key does not exist.
query() { wine reg query "$@" 2>/dev/null | tr -d '\r'; }
has_key() { wine reg query "$1" >/dev/null 2>&1; }

# Another program that owns .zst and offers itself for .zs1.
wine reg add "$classes\\.zst" /ve /d OtherEmu.State /f >/dev/null
wine reg add "$classes\\.zs1\\OpenWithProgids" /v OtherEmu.State /d '' /f >/dev/null
wine reg add "$classes\\OtherEmu.State\\shell\\open\\command" /ve /d 'other.exe "%1"' /f >/dev/null

cp "$setup" "$work/setup.exe"
wine "$work/setup.exe" /S
wineserver -w

folder="$WINEPREFIX/drive_c/Program Files/Corvanta editors"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Corvanta editors"
[ -d "$folder" ] || fail "nothing was installed into Program Files"
for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libstdc++-6.dll fonts/TerminusTTF.ttf \
    licenses/qt/LGPL-3.0-only.txt Uninstall.exe; do
    [ -s "$folder/$file" ] || fail "$file was not installed"
done
for program in "${programs[@]}"; do
    [ -s "$folder/$program.exe" ] || fail "$program.exe was not installed"
    link="$(find "$menu" -maxdepth 1 -name "$program*.lnk" | head -n 1)"
    [ -n "$link" ] || fail "no start-menu entry for $program in $menu"
    # A shell link stores its target's path in the ANSI and the Unicode form. Read whole
    # first: grep -q stops reading early, and pipefail would count that as a failure.
    link_text="$(strings -a "$link"; strings -a -el "$link")"
    grep -qiF "Corvanta editors\\$program.exe" <<<"$link_text" \
        || fail "$(basename "$link") does not point at $program.exe"

    progid="$classes\\Corvanta.$program.State"
    query "$progid\\shell\\open\\command" /ve \
        | grep -qF "\"C:\\Program Files\\Corvanta editors\\$program.exe\" \"%1\"" \
        || fail "$program's ProgID does not open a state with $program.exe"
    query "$progid\\DefaultIcon" /ve | grep -qF "$program.exe,0" \
        || fail "$program's ProgID has no icon"
    for suffix in "${suffixes[@]}"; do
        query "$classes\\.$suffix\\OpenWithProgids" /v "Corvanta.$program.State" >/dev/null \
            || fail "$program is not offered in Open with for .$suffix"
    done
done
query "$classes\\.zst" /ve | grep -q 'OtherEmu\.State' || fail "the installer took .zst over"
query "$classes\\.zs1\\OpenWithProgids" /v OtherEmu.State >/dev/null \
    || fail "the installer dropped the other program's Open with entry"
for suffix in "${suffixes[@]}"; do
    [ "$suffix" = zst ] && continue
    query "$classes\\.$suffix" /ve | grep -q 'Corvanta' && fail "the installer made itself .$suffix's default"
done
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvanta editors'
query "$uninstall_key" /v UninstallString | grep -qF 'Uninstall.exe' \
    || fail "the programs are not in the list of installed programs"

# The uninstaller copies itself away and starts the copy, so its exit says nothing: wait for
# every process of the prefix.
wine "C:\\Program Files\\Corvanta editors\\Uninstall.exe" /S
wineserver -w

[ ! -e "$folder" ] || fail "the uninstaller left $(cd "$folder" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the start-menu folder"
for program in "${programs[@]}"; do
    has_key "$classes\\Corvanta.$program.State" && fail "the uninstaller left $program's ProgID"
done
for suffix in "${suffixes[@]}"; do
    case "$suffix" in
    zst) query "$classes\\.zst" /ve | grep -q 'OtherEmu\.State' \
        || fail "the uninstaller took .zst from its owner"
        has_key "$classes\\.zst\\OpenWithProgids" && fail "the uninstaller left .zst's OpenWithProgids" ;;
    zs1) query "$classes\\.zs1\\OpenWithProgids" | grep -q 'Corvanta' \
        && fail "the uninstaller left an entry in .zs1's OpenWithProgids"
        query "$classes\\.zs1\\OpenWithProgids" /v OtherEmu.State >/dev/null \
        || fail "the uninstaller took the other program's Open with entry for .zs1" ;;
    *) has_key "$classes\\.$suffix" && fail "the uninstaller left the emptied key .$suffix" ;;
    esac
done
has_key "$uninstall_key" && fail "the uninstaller left its entry in the list of installed programs"
has_key 'HKLM\Software\Corvanta editors team' && fail "the uninstaller left the vendor's key"
echo "Installed, checked and uninstalled without a trace."
