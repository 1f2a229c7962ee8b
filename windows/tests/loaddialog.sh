#!/usr/bin/env bash
# The Load command's dialog under Wine, worked as a player would from the zip's rosterpad: it
# is the system's own (a #32770 window) with the one filter; it first opens in Documents,
# later where the last Load was, or in the folder of the state named on the command line; it
# keeps the last chosen name; and once the program has ended, nothing of the dialog is left
# in Qt's settings. A screenshot of the dialog is kept in WORK_DIR.
#   loaddialog.sh ZIP WORK_DIR    (WINDOWPROBE: the path of windowprobe.exe)
set -euo pipefail
zip="$1" work="$2"
. "$(dirname "$0")/winesession.sh"

caption="Corvanta Party Editor v1.0" title="Load a Save State"
# The controls of Windows' open dialog: the file name box and the Open button.
name_box=1152 open_button=1
# A state whose first member is called NAME: named_state FILE NAME.
named_state() {
    new_state "$1"
    plant "$1" 12815 "$2"
}
documents="$(find "$WINEPREFIX/drive_c/users" -mindepth 2 -maxdepth 2 -name Documents \
    ! -path '*/Public/*')"
named_state "$documents/first.zst" CORVO
mkdir -p "$work/states"
named_state "$work/states/second.zst" MARTIM
named_state "$work/states/first.zst" NUNO

start() {
    (cd "$work" && exec wine "$top/rosterpad.exe" "$@") >>"$work/rosterpad.log" 2>&1 &
    wine "$probe" class "$caption" >/dev/null || fail "rosterpad showed no window"
}
# Opens the dialog with Ctrl+O and prints what it shows.
open_dialog() {
    wine "$probe" keys "$caption" ctrl+o
    wine "$probe" show "$title" | tr -d '\r' || fail "Ctrl+O showed no window titled \"$title\""
}
# Loads NAME as typed into the dialog, then checks that the first member is called MEMBER,
# copying each box of the window in turn from wherever the focus is.
load() {
    wine "$probe" settext "$title" "$name_box" "$1"
    wine "$probe" click "$title" "$open_button"
    wine "$probe" gone "$title" || fail "the dialog stayed open after Open with $1"
    # Copying box by box through the clipboard can miss a box on a busy machine.
    local round
    for round in 1 2 3 4 5; do
        wine "$probe" copy "$caption" 16 | tr -d '\r' | grep -qxF "$2" && return
    done
    fail "loading $1 as typed did not show $2: the dialog opened elsewhere"
}

start
shown="$(open_dialog)"
[ "$(head -n 1 <<<"$shown")" = "#32770|0|$title" ] \
    || fail "the Load dialog is not the system's: $(head -n 1 <<<"$shown")"
[ "$(grep '^item|' <<<"$shown")" = "item|Zsnes States (*.zs*)" ] \
    || fail "the dialog's filters are not the one of the states: $(grep '^item|' <<<"$shown" | tr '\n' ' ')"
import -window root "$work/dialog.png"
load first.zst CORVO

shown="$(open_dialog)"
grep -qxF "Edit|$name_box|first.zst" <<<"$shown" || fail "the dialog forgot the last chosen name"
load "$(windows_path "$work/states/second.zst")" MARTIM
open_dialog >/dev/null
load first.zst NUNO
wineserver -k

start "$(windows_path "$work/states/second.zst")"
open_dialog >/dev/null
load first.zst NUNO
wineserver -k
wineserver -w

if reg_query 'HKCU\Software\QtProject' >/dev/null; then
    fail "the dialog left Qt's settings in HKCU\\Software\\QtProject"
fi
echo "The Load dialog is Windows' own, opens where it should and leaves nothing behind."
