# Sourced by the scripts that show the programs' windows: starts a display and a Wine prefix of
# the test's own in WORK_DIR, as a player's fresh Windows would be, after unpacking the zip
# where one is given. Sets $top (the unpacked folder) and $probe (windowprobe.exe); wants
# $work and $zip (may be empty). A script that brings no fail() of its own gets one that keeps
# a screenshot of the display in $work/failed.png.
if ! declare -F fail >/dev/null; then
    fail() {
        import -window root "$work/failed.png" 2>/dev/null || true
        echo "FAIL: $*" >&2
        exit 1
    }
fi
rm -rf "$work" && mkdir -p "$work"
if [ -n "$zip" ]; then
    [ -f "$zip" ] || fail "$zip is missing: pack it with cpack first (./build.sh windows does)"
    unzip -q "$zip" -d "$work/unpacked"
    top="$work/unpacked/$(basename "$zip" .zip)"
fi

export WINEPREFIX="$work/prefix"
. "$(dirname "${BASH_SOURCE[0]}")/../wine-env.sh"
# No Qt of the build machine may help the programs find their parts.
unset QT_PLUGIN_PATH QT_QPA_PLATFORM WINEPATH
exec 3< <(Xvfb -displayfd 4 -screen 0 1280x1024x24 -nolisten tcp 4>&1 2>"$work/xvfb.log" & echo "pid $!")
read -r _ xvfb <&3
read -r display <&3 || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
export DISPLAY=":$display"
trap 'wineserver -k 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true' EXIT
make_wine_prefix
# Windows smooths text with ClearType unless told otherwise; a fresh Wine prefix does not,
# and its unsmoothed Arial drops thin stems such as the I at 8 pt.
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothing /d 2 /f >/dev/null
wine reg add 'HKCU\Control Panel\Desktop' /v FontSmoothingType /t REG_DWORD /d 2 /f >/dev/null
wineserver -w

# The helper sits beside the test, not in the programs' folder.
probe="${WINDOWPROBE:?the path of windowprobe.exe}"
windows_path() { printf 'Z:%s' "${1//\//\\}"; }

# Writes a state of zeros behind the emulator's signature: new_state FILE.
new_state() {
    head -c 36000 /dev/zero >"$1"
    plant "$1" 0 'ZSNES Save State File'
}
# Writes printf's bytes of TEXT at a zero-based offset: plant FILE OFFSET TEXT.
plant() { printf "$3" | dd of="$1" bs=1 seek="$2" conv=notrunc status=none; }
