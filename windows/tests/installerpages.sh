#!/usr/bin/env bash
# Goes through the installer's pages under Wine and Xvfb as a player would, keeping a
# screenshot of each in WORK_DIR: the licence page shows the MIT text and goes on with Next,
# every page spells "license" one way, no page names the tool that made the installer, and
# the Finish page's ticked Run box starts the party editor.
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
party="Corvanta Party Editor v1.0"
next=1
# Every page's text, for the checks that span them.
shown_pages="$work/pages.txt"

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
            printf '%s\n' "$shown" | tee -a "$shown_pages"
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
# The outer window's Finish button comes before the page's own controls: the page is there
# once its Run box is.
finish="$(page finish "&Run Corvanta Party Editor")"
grep -qE '^Button\|[0-9]+\|&Run Corvanta Party Editor$' <<<"$finish" \
    || fail "the Finish page offers no Run box for the party editor: $(grep '^Button|' <<<"$finish" | tr '\n' ' ')"
# The word in one spelling on every page: the licence's own name, "MIT License", sets it.
spellings="$(grep -oiE 'licen[cs]e' "$shown_pages" | tr 'A-Z' 'a-z' | sort -u | tr '\n' ' ')"
[ "$spellings" = "license " ] || fail "the pages spell the word as: $spellings"
wine "$probe" click "$title" "$next"
wine "$probe" gone "$title" || fail "the installer did not end with Finish"
# The Run box comes ticked: Finish starts the party editor.
wine "$probe" class "$party" >/dev/null || fail "Finish did not start the party editor"
sleep 3
import -window root "$work/started.png"
wine "$probe" close "$party"
wine "$probe" gone "$party" || fail "the party editor that Finish started did not close"
wineserver -w
[ -s "$WINEPREFIX/drive_c/Program Files/Corvanta editors/rosterpad.exe" ] \
    || fail "going through the pages installed nothing"
echo "The installer's pages are as they should be; screenshots in $work."
