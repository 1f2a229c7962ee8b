#!/usr/bin/env bash
# Unpacks the zip into a folder where nothing else is installed and starts each program from
# it under Wine and Xvfb with a state on its command line, as a double-click on the state in
# "Open with" would. Each window must appear with no message beside it and show the state's
# values; a screenshot of each is kept in WORK_DIR to be looked at beside the Linux window.
#   startfromzip.sh ZIP WORK_DIR    (WINDOWPROBE: the path of windowprobe.exe)
set -euo pipefail
zip="$1" work="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
. "$(dirname "$0")/winesession.sh"

# Values planted where each window shows them: wind, cargo and gold, the first two ports'
# names, and the first member's names, seven attributes, ship and sword numbers and skills.
# The name is one that the ANSI code page of many a system cannot spell.
state="$work/Game Ä.zst"
new_state "$state"
plant "$state" 11308 '\x07'
plant "$state" 12723 '\x39\x05'
plant "$state" 12807 '\x15\xcd\x5b\x07'
plant "$state" 32627 'LISBOA'
plant "$state" 32649 'SEVILLA\x16'
plant "$state" 12815 'CORVO'
plant "$state" 12828 'DE SOUSA'
plant "$state" 12843 '\x05\x09\x0c\x03\x0e\x2a\x63'
plant "$state" 12851 '\x03\x04\x2c\x01\xc8\x00'
plant "$state" 12863 '\x2a'

# program|caption|texts that its boxes must show, separated by commas
for entry in "rosterpad|Corvanta Party Editor v1.0|CORVO,DE SOUSA,99" \
    "ledgerpad|Corvanta Misc. Editor|7,1337,123456789,LISBOA" \
    "harborpad|Corvanta Ports Editor|LISBOA"; do
    IFS='|' read -r program caption expected <<<"$entry"
    (cd "$work" && exec wine "$top/$program.exe" "$(windows_path "$state")") >"$work/$program.log" 2>&1 &
    started=$!
    wine "$probe" class "$caption" >/dev/null \
        || fail "$program showed no window titled \"$caption\": $(tail -n 5 "$work/$program.log")"
    # The window is mapped before its first paint, and a message would come after it.
    sleep 3
    import -window root "$work/$program.png"
    windows="$(wine "$probe" windows | tr -d '\r')"
    [ "$(grep -c '^Qt' <<<"$windows")" -eq 1 ] \
        || fail "$program showed more than its window: $(grep '^Qt' <<<"$windows" | tr '\n' ' ')"
    IFS=',' read -r -a texts <<<"$expected"
    # Copying box by box through the clipboard can miss a box on a busy machine, so a round
    # that lacks a text is tried again before the program is judged.
    for round in 1 2 3 4 5; do
        shown="$(wine "$probe" copy "$caption" 16 | tr -d '\r')"
        missing=""
        for text in "${texts[@]}"; do
            grep -qxF "$text" <<<"$shown" || missing="$text"
        done
        [ -z "$missing" ] && break
    done
    [ -z "$missing" ] \
        || fail "$program does not show $missing from the state; its boxes show: $(tr '\n' ' ' <<<"$shown")"
    wineserver -k
    wait "$started" 2>/dev/null || true
done
echo "Each program started from the zip and showed the state; screenshots in $work."
