#!/usr/bin/env bash
# Goes through the installer's pages under Wine and Xvfb as a player would, keeping a
# screenshot of each in WORK_DIR: the licence page shows the MIT text and goes on with Next,
# and no page names the tool that made the installer.
#   installerpages.sh SETUP_EXE WORK_DIR    (WINDOWPROBE: the path of windowprobe.exe)
set -euo pipefail
setup="$1" work="$2" zip=""
fail() {
    import -window root "$work/failed.png" 2>/dev/null || true
    echo "FAIL: $*" >&2
    exit 1
}
[ -f "$setup" ] || fail "$setup is missing: pack it with cpack first (./build.sh windows does)"
. "$(dirname "$0")/winesession.sh"
cp "$setup" "$work/setup.exe"
title="Corvanta editors Setup"
next=1

wine "$work/setup.exe" >"$work/setup.log" 2>&1 &
# Waits until the installer's window shows TEXT (a line of windowprobe show), then keeps a
# screenshot of it as PAGE.png and prints what it shows.
page() {
    local shown tries
    for tries in $(seq 60); do
        shown="$(wine "$probe" show "$title" | tr -d '\r')" || fail "the installer showed no window"
        if grep -qF "$2" <<<"$shown"; then
            sleep 1
            import -window root "$work/$1.png"
            grep -qi 'nullsoft' <<<"$shown" && fail "the $1 page names the tool that made it"
            printf '%s\n' "$shown"
            return 0
        fi
        sleep 1
    done
    fail "the installer showed no $1 page with \"$2\": $(tr '\n' ' ' <<<"$shown")"
}

page welcome "Welcome to Corvanta editors Setup" >/dev/null
wine "$probe" click "$title" "$next"
licence="$(page licence "Permission is hereby granted")"
grep -qF "Button|$next|&Next >" <<<"$licence" \
    || fail "the licence page does not go on with Next: $(grep "^Button|$next|" <<<"$licence")"
grep -qF 'MIT License' <<<"$licence" || fail "the licence page does not show the MIT licence"
grep -qE 'Format: |Files: \*|^ \.$' <<<"$licence" \
    && fail "the licence page shows the Debian copyright file's fields"
grep -qE 'I &?Agree|If you accept' <<<"$licence" && fail "the licence page asks for an agreement"
wine "$probe" click "$title" "$next"
page folder "Destination Folder" >/dev/null
wine "$probe" click "$title" "$next"
page finish "&Finish" >/dev/null
wine "$probe" click "$title" "$next"
wine "$probe" gone "$title" || fail "the installer did not end with Finish"
wineserver -w
[ -s "$WINEPREFIX/drive_c/Program Files/Corvanta editors/rosterpad.exe" ] \
    || fail "going through the pages installed nothing"
echo "The installer's pages are as they should be; screenshots in $work."
