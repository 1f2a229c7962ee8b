#!/usr/bin/env bash
# Installs with setup.exe /S into a Wine prefix of this test's own, beside another program's
# claims on the same types, checks the files, the Start menu entries and the registry, then
# uninstalls with /S and checks that everything of ours is gone and the other program's
# claims stay. Then installs into a folder two levels below one that holds a file of the
# player's: the uninstaller removes the two folders that the install made, and no more.
# First of all, setup.exe's own version details and manifest, as Windows shows them.
#   installer.sh SETUP_EXE WORK_DIR "PROGRAM:TITLE…" "SUFFIX…" VERSION
#   (TITLE: the Start menu's name)
set -euo pipefail
setup="$1" work="$2" version="$5"
IFS=' ' read -r -a words <<<"$3"
# Titles hold spaces: each entry is PROGRAM:TITLE, with the title's spaces as underscores.
programs=("${words[@]//_/ }")
read -r -a suffixes <<<"$4"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$setup" ] || fail "$setup is missing: pack it with cpack first (./build.sh windows does)"

# Properties > Details as each program has them, and a manifest of our own that asks for the
# rights the install needs: none of NSIS's, which would name NSIS itself.
. "$(dirname "$0")/peresources.sh"
has_our_details "$setup" "Corvanta editors Setup" "$version"
read_our_manifest "$setup" Setup "$version"
grep -qi 'nullsoft\|NSIS' <<<"$manifest" && fail "setup.exe's manifest is NSIS's own"
grep -qF '<requestedExecutionLevel level="requireAdministrator"' <<<"$manifest" \
    || fail "setup.exe's manifest does not ask for the rights to install into Program Files"
grep -qF 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" \
    || fail "setup.exe's manifest does not give its pages the system's own controls"
grep -qE '<dpiAware [^>]*>true</dpiAware>' <<<"$manifest" \
    || fail "setup.exe's manifest does not draw its pages for the screen's scale"

rm -rf "$work" && mkdir -p "$work"
export WINEPREFIX="$work/prefix"
. "$(dirname "$0")/../wine-env.sh"
unset DISPLAY
make_wine_prefix
trap 'wineserver -k 2>/dev/null || true' EXIT

classes='HKLM\Software\Classes'
has_key() { reg_query "$1" >/dev/null; }

# Another program that owns .zst and offers itself for .zs1.
hold_session
wine reg add "$classes\\.zst" /ve /d OtherEmu.State /f >/dev/null
wine reg add "$classes\\.zs1\\OpenWithProgids" /v OtherEmu.State /d '' /f >/dev/null
wine reg add "$classes\\OtherEmu.State\\shell\\open\\command" /ve /d 'other.exe "%1"' /f >/dev/null
end_session

cp "$setup" "$work/setup.exe"
wine "$work/setup.exe" /S
wineserver -w
hold_session

folder="$WINEPREFIX/drive_c/Program Files/Corvanta editors"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Corvanta editors"
[ -d "$folder" ] || fail "nothing was installed into Program Files"
for file in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll platforms/qwindows.dll \
    styles/qwindowsvistastyle.dll libstdc++-6.dll fonts/TerminusTTF.ttf \
    licenses/qt/LGPL-3.0-only.txt Uninstall.exe; do
    [ -s "$folder/$file" ] || fail "$file was not installed"
done
# The uninstaller that the install wrote carries the installer's manifest, not NSIS's.
read_our_manifest "$folder/Uninstall.exe" Setup "$version"
# The Start menu holds an entry for each program, named as the program calls itself, and
# nothing else: the uninstaller is found in Settings > Apps.
[ "$(find "$menu" -mindepth 1 | wc -l)" -eq "${#programs[@]}" ] \
    || fail "the Start menu folder holds more than the programs: $(ls "$menu" | tr '\n' ' ')"
for entry in "${programs[@]}"; do
    program="${entry%%:*}"
    [ -s "$folder/$program.exe" ] || fail "$program.exe was not installed"
    link="$menu/${entry#*:}.lnk"
    [ -f "$link" ] || fail "no Start menu entry \"${entry#*:}\" for $program in $menu"
    # A shell link stores its target's path in the ANSI and the Unicode form. Read whole
    # first: grep -q stops reading early, and pipefail would count that as a failure.
    link_text="$(strings -a "$link"; strings -a -el "$link")"
    grep -qiF "Corvanta editors\\$program.exe" <<<"$link_text" \
        || fail "$(basename "$link") does not point at $program.exe"

    progid="$classes\\Corvanta.$program.State"
    reg_query "$progid\\shell\\open\\command" /ve \
        | grep -qF "\"C:\\Program Files\\Corvanta editors\\$program.exe\" \"%1\"" \
        || fail "$program's ProgID does not open a state with $program.exe"
    reg_query "$progid\\DefaultIcon" /ve | grep -qF "$program.exe,0" \
        || fail "$program's ProgID has no icon"
    for suffix in "${suffixes[@]}"; do
        reg_query "$classes\\.$suffix\\OpenWithProgids" /v "Corvanta.$program.State" >/dev/null \
            || fail "$program is not offered in Open with for .$suffix"
    done
done
reg_query "$classes\\.zst" /ve | grep -q 'OtherEmu\.State' || fail "the installer took .zst over"
reg_query "$classes\\.zs1\\OpenWithProgids" /v OtherEmu.State >/dev/null \
    || fail "the installer dropped the other program's Open with entry"
for suffix in "${suffixes[@]}"; do
    [ "$suffix" = zst ] && continue
    reg_query "$classes\\.$suffix" /ve | grep -q 'Corvanta' && fail "the installer made itself .$suffix's default"
done
uninstall_key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Corvanta editors'
# What Settings > Apps shows and how it offers the entry: a name, version, publisher, icon and
# size in KiB, and neither Modify nor Repair, each as the type that Windows reads.
has_value() {
    reg_query "$uninstall_key" /v "$1" | grep -qE "^ +$1 +$2 +$3\$" \
        || fail "the Uninstall key's $1 is not $2 $3: $(reg_query "$uninstall_key" /v "$1" | grep -F "$1")"
}
has_value UninstallString REG_SZ '"C:\\Program Files\\Corvanta editors\\Uninstall\.exe"'
has_value DisplayName REG_SZ 'Corvanta editors'
has_value DisplayVersion REG_SZ '[0-9]+\.[0-9]+'
has_value Publisher REG_SZ 'Corvanta editors team'
has_value DisplayIcon REG_SZ 'C:\\Program Files\\Corvanta editors\\rosterpad\.exe,0'
has_value NoModify REG_DWORD 0x1
has_value NoRepair REG_DWORD 0x1
has_value EstimatedSize REG_DWORD '0x[0-9a-f]+'
size_kib=$(( $(reg_query "$uninstall_key" /v EstimatedSize | sed -n 's/.*REG_DWORD *//p') ))
on_disk_kib="$(du -sk --apparent-size "$folder" | cut -f1)"
[ "$size_kib" -ge $(( on_disk_kib * 9 / 10 )) ] && [ "$size_kib" -le $(( on_disk_kib * 11 / 10 + 64 )) ] \
    || fail "EstimatedSize says $size_kib KiB where the folder holds $on_disk_kib KiB"

# The uninstaller copies itself away and starts the copy, so its exit says nothing: wait for
# every process of the prefix.
end_session
wine "C:\\Program Files\\Corvanta editors\\Uninstall.exe" /S
wineserver -w
hold_session

[ ! -e "$folder" ] || fail "the uninstaller left $(cd "$folder" && find . | head -n 5 | tr '\n' ' ')"
[ ! -e "$menu" ] || fail "the uninstaller left the start-menu folder"
for entry in "${programs[@]}"; do
    program="${entry%%:*}"
    has_key "$classes\\Corvanta.$program.State" && fail "the uninstaller left $program's ProgID"
done
for suffix in "${suffixes[@]}"; do
    case "$suffix" in
    zst) reg_query "$classes\\.zst" /ve | grep -q 'OtherEmu\.State' \
        || fail "the uninstaller took .zst from its owner"
        has_key "$classes\\.zst\\OpenWithProgids" && fail "the uninstaller left .zst's OpenWithProgids" ;;
    zs1) reg_query "$classes\\.zs1\\OpenWithProgids" | grep -q 'Corvanta' \
        && fail "the uninstaller left an entry in .zs1's OpenWithProgids"
        reg_query "$classes\\.zs1\\OpenWithProgids" /v OtherEmu.State >/dev/null \
        || fail "the uninstaller took the other program's Open with entry for .zs1" ;;
    *) has_key "$classes\\.$suffix" && fail "the uninstaller left the emptied key .$suffix" ;;
    esac
done
has_key "$uninstall_key" && fail "the uninstaller left its entry in the list of installed programs"
has_key 'HKLM\Software\Corvanta editors team' && fail "the uninstaller left the vendor's key"
end_session

# C:\Tools holds a file of the player's; Games and Corvanta below it are the install's.
drive="$WINEPREFIX/drive_c"
mkdir -p "$drive/Tools" && echo mine >"$drive/Tools/notes.txt"
wine "$work/setup.exe" /S '/D=C:\Tools\Games\Corvanta'
wineserver -w
[ -s "$drive/Tools/Games/Corvanta/rosterpad.exe" ] || fail "nothing was installed into C:\Tools\Games\Corvanta"
wine 'C:\Tools\Games\Corvanta\Uninstall.exe' /S
wineserver -w
[ ! -e "$drive/Tools/Games" ] || fail "the uninstaller left the folders it made: $(cd "$drive/Tools" && find Games | tr '\n' ' ')"
[ "$(cat "$drive/Tools/notes.txt")" = mine ] || fail "the uninstaller took the player's C:\Tools\notes.txt"
[ -d "$drive/Program Files" ] || fail "the uninstaller removed Program Files"
echo "Installed, checked and uninstalled without a trace."
