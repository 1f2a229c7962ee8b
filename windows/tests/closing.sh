#!/usr/bin/env bash
# Closing the zip's ledgerpad under Wine with unsaved edits, as a player would: the title
# bar's close button, Alt+F4, File > Exit and the end-of-session query each ask first; Escape
# keeps the window and the state as they were, Enter saves, and Discard ends without saving.
# Without edits every way ends at once. A screenshot of the question is kept in WORK_DIR.
#   closing.sh ZIP WORK_DIR    (WINDOWPROBE: the path of windowprobe.exe)
set -euo pipefail
zip="$1" work="$2"
. "$(dirname "$0")/winesession.sh"

caption="Corvanta Misc. Editor" question="Unsaved changes"
state="$work/game.zst"
new_state "$work/original.zst"

# Starts ledgerpad on a fresh copy of the state; with "edit", types a value into a box.
start() {
    cp "$work/original.zst" "$state"
    (cd "$work" && exec wine "$top/ledgerpad.exe" "$(windows_path "$state")") \
        >>"$work/ledgerpad.log" 2>&1 &
    wine "$probe" class "$caption" >/dev/null || fail "ledgerpad showed no window"
    if [ "${1:-}" = edit ]; then
        wine "$probe" keys "$caption" tab 9
    fi
}
# On a busy machine a probe once came back empty-handed with the question on the screen: the
# probe is asked again before the program is judged, and what it said goes into the message.
asks() {
    local round said
    for round in 1 2 3; do
        said="$(wine "$probe" class "$question" 2>&1)" && return 0
    done
    fail "$1 with an edit did not ask; the probe said: $(tr -d '\r' <<<"$said" | tr '\n' ' ')"
}
ended() {
    wine "$probe" gone "$caption" || fail "$1 did not end the program"
}
stays() {
    sleep 1
    wine "$probe" class "$caption" >/dev/null || fail "$1 ended the program"
    cmp -s "$state" "$work/original.zst" || fail "$1 changed the state"
}
saved() {
    cmp -s "$state" "$work/original.zst" && fail "$1 did not save the edit"
    return 0
}
unchanged() {
    cmp -s "$state" "$work/original.zst" || fail "$1 changed the state"
}

start edit
wine "$probe" keys "$caption" alt+f4
asks "Alt+F4"
import -window root "$work/question.png"
wine "$probe" keys "$question" escape
stays "Escape at Alt+F4's question"
wine "$probe" close "$caption"
asks "The close button"
wine "$probe" keys "$question" enter
ended "Save at the close button's question"
saved "Save at the close button's question"

start edit
wine "$probe" keys "$caption" alt+f e
asks "File > Exit"
wine "$probe" keys "$question" tab space
ended "Discard at File > Exit's question"
unchanged "Discard at File > Exit's question"

start edit
answer="$work/endsession.txt"
wine "$probe" endsession "$caption" >"$answer" &
asks "The end-of-session query"
wine "$probe" keys "$question" escape
wait $!
[ "$(tr -d '\r' <"$answer")" = 0 ] || fail "Cancel at a logout's question let the session end"
stays "Cancel at the end-of-session query"
wineserver -k

start edit
wine "$probe" endsession "$caption" >"$answer" &
asks "The end-of-session query"
wine "$probe" keys "$question" enter
wait $!
[ "$(tr -d '\r' <"$answer")" = 1 ] || fail "Save at a logout's question kept the session"
saved "Save at the end-of-session query"
wineserver -k

for way in close alt+f4; do
    start
    if [ "$way" = close ]; then wine "$probe" close "$caption"; else wine "$probe" keys "$caption" alt+f4; fi
    ended "$way without edits"
    unchanged "$way without edits"
done
wineserver -k
wineserver -w
echo "Every way of closing asks about unsaved edits, and without edits ends at once."
