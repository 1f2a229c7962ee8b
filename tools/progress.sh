# Output of long steps, for build.sh and windows/build-qt.sh (source it): a step's output goes
# to a log, and a terminal sees one line, rewritten every two seconds, with the time so far and
# the log's last line (apt's current package, ninja's [n/N]). Output that goes to no terminal
# (CI, a log of its own) gets nothing in between: a long silence there is expected.

# "1m05s" for 65 seconds.
progress_duration() {
    printf '%dm%02ds' $(($1 / 60)) $(($1 % 60))
}

# Rewrites the terminal's line while the shell with the given pid runs, so that a ticker
# whose script was interrupted ends too.
progress_ticker() {
    local log="$1" label="$2" owner="$3" start=$SECONDS line width
    while kill -0 "$owner" 2>/dev/null; do
        width="$(tput cols 2>/dev/null || echo 80)"
        line="$(tail -n 1 "$log" 2>/dev/null | tr -d '\r\t')"
        line="$label $(progress_duration $((SECONDS - start))): $line"
        printf '\r\033[K%s' "${line:0:$((width - 1))}" >&2
        sleep 2
    done
}

# Runs a command with its output in a log, showing its progress on a terminal; returns the
# command's status.
#   progress_run LOG LABEL COMMAND [ARGUMENT…]
progress_run() {
    local log="$1" label="$2"
    shift 2
    if [ ! -t 2 ]; then
        "$@" >"$log" 2>&1
        return
    fi
    : >"$log"
    progress_ticker "$log" "$label" "$BASHPID" &
    local ticker=$! status=0
    "$@" >"$log" 2>&1 || status=$?
    kill "$ticker" 2>/dev/null || true
    wait "$ticker" 2>/dev/null || true
    printf '\r\033[K' >&2
    return "$status"
}
