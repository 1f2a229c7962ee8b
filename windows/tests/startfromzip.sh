#!/usr/bin/env bash
# Unpacks the zip into a folder where nothing else is installed and starts each program from
# it under Wine and Xvfb with a state on its command line, as a double-click on the state in
# "Open with" would. Each window must appear; a screenshot of each is kept in WORK_DIR to be
# looked at beside the Linux window.
#   startfromzip.sh ZIP WORK_DIR
set -euo pipefail
zip="$1" work="$2"
fail() { echo "FAIL: $*" >&2; exit 1; }
[ -f "$zip" ] || fail "$zip is missing: pack it with cpack first (./build.sh windows does)"
rm -rf "$work" && mkdir -p "$work"
unzip -q "$zip" -d "$work/unpacked"
top="$work/unpacked/$(basename "$zip" .zip)"

export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# No Qt of the build machine may help the programs find their parts.
unset QT_PLUGIN_PATH QT_QPA_PLATFORM WINEPATH
exec 3< <(Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>&1 2>"$work/xvfb.log" & echo "pid $!")
read -r _ xvfb <&3
read -r display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
wineboot -i >/dev/null 2>&1
# Windows smooths text with ClearType unless told otherwise; a fresh Wine prefix does not,
# and its unsmoothed Arial drops thin stems such as the I at 8 pt.
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 2 /f >/dev/null
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 2 /f >/dev/null
wineserver -w

# A state of zeros behind the emulator's signature, with values planted where each window
# shows them: wind, cargo and gold, the first two ports' names, and the first member's
# names, seven attributes, ship and sword numbers and skills.
state="$work/Game Ä.zst"
head -c 36000 /dev/zero >"$state"
plant() { printf "$2" | dd of="$state" bs=1 seek="$1" conv=notrunc status=none; }
plant 0 'ZSNES Save State File'
plant 11308 '\x07'
plant 12723 '\x39\x05'
plant 12807 '\x15\xcd\x5b\x07'
plant 32627 'LISBOA'
plant 32649 'SEVILLA\x16'
plant 12815 'CORVO'
plant 12828 'DE SOUSA'
plant 12843 '\x05\x09\x0c\x03\x0e\x2a\x63'
plant 12851 '\x03\x04\x2c\x01\xc8\x00'
plant 12863 '\x2a'
windows_state="Z:${state//\//\\}"

wait_for_window() {
    local caption="$1" tries
    for tries in $(seq 240); do
        xwininfo -root -tree 2>/dev/null | grep -qF "\"$caption\"" && return 0
        kill -0 "$2" 2>/dev/null || return 1
        sleep 0.5
    done
    return 1
}

for entry in "rosterpad:Corvanta Party Editor v1.0" "ledgerpad:Corvanta Misc. Editor" \
    "harborpad:Corvanta Ports Editor"; do
    program="${entry%%:*}" caption="${entry#*:}"
    (cd "$work" && exec wine "$top/$program.exe" "$windows_state") >"$work/$program.log" 2>&1 &
    started=$!
    wait_for_window "$caption" "$started" \
        || fail "$program showed no window titled \"$caption\": $(tail -n 5 "$work/$program.log")"
    # The window is mapped before its first paint; give it a moment for the picture only.
    sleep 3
    import -window root "$work/$program.png"
    wineserver -k
    wait "$started" 2>/dev/null || true
done
echo "Each program started from the zip; screenshots in $work."
