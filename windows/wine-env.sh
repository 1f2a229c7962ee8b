# What every Wine prefix of the tests is made and run with; sourced by windows/wine-run.sh and
# the scripts of windows/tests.

# No offer to fetch Mono or Gecko, and no winemenubuilder, which would put menu entries, icons
# and file types for each program and each type into the home folder of whoever runs the tests.
# The entries are separated by semicolons: after a comma the last one would go unheard.
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
# A script that set -e stops at a failing command says which one, where no message of its
# own would have told it.
set -o errtrace
trap 'status=$?; echo "FAIL: $BASH_COMMAND exited with $status (${BASH_SOURCE[0]}:$LINENO)" >&2' ERR

# Wine takes its code page from the locale, and with it which file names it can make: a UTF-8
# locale of its own, which every system has without the locales package, holds every name.
unset LANGUAGE LC_CTYPE LC_MESSAGES LC_NUMERIC LC_TIME LC_COLLATE LC_MONETARY
export LC_ALL=C.UTF-8

# Makes the prefix $WINEPREFIX. Its Desktop, Documents and the like are folders of its own
# rather than Wine's links to the home folder, so that a test that saves there leaves nothing
# in the home of whoever runs it.
# Under load, wineboot has failed to load Wine's own kernel32.dll while it made a prefix; a
# failed making is begun anew in an empty prefix, a few times.
make_wine_prefix() {
    local attempt folder
    for attempt in 1 2 3; do
        if wineboot -i >/dev/null && wineserver -w; then
            break
        fi
        [ "$attempt" -lt 3 ] || return 1
        echo "wineboot failed to make $WINEPREFIX: making it again" >&2
        wineserver -k 2>/dev/null || true
        wineserver -w || true
        rm -rf "${WINEPREFIX:?}"
        mkdir -p "$WINEPREFIX"
    done
    for folder in "$WINEPREFIX"/drive_c/users/*/*; do
        if [ -L "$folder" ]; then
            rm "$folder" && mkdir "$folder"
        fi
    done
}

# A Wine process that finds no server running starts a session of its own: a server, wineboot
# and the services. Under load, a crash during that start has hung the process that asked, so
# a run of many short Wine processes shares one session: hold_session before the run keeps the
# server alive between them, and end_session after it stops the server and waits for its end.
# The session's services outlive the process that started them, with its output: started here
# with none, they cannot hold open the pipe of a later process's caller. A script killed before
# end_session leaves a server that ends by itself a minute after its last process.
hold_session() {
    wineserver -p60
    wine reg query 'HKLM\Software' /ve >/dev/null 2>&1 </dev/null || true
}
end_session() { wineserver -k 2>/dev/null || true; wineserver -w; }

# Prints a registry key's values and subkeys, or the one value that the further arguments name,
# and succeeds; fails where the key or the value does not exist. Under load a Wine process has
# failed to run at all, and that must neither pass for a missing key nor fail a check: it is
# tried again, and where it keeps failing the test stops.
reg_query() {
    local out attempt
    for attempt in 1 2 3; do
        if out="$(wine reg query "$@" 2>&1)"; then
            tr -d '\r' <<<"$out"
            return 0
        fi
        grep -qF 'Unable to find' <<<"$out" && return 1
        sleep 1
    done
    echo "FAIL: wine reg query $* did not run: $out" >&2
    exit 2
}
