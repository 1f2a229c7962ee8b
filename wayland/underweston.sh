#!/bin/sh
# Runs a command as a client of a Weston of its own (headless backend, in a runtime folder of
# its own), then stops that Weston. Where Weston cannot start, says SKIPPED and why.
#   underweston.sh COMMAND [ARGUMENT...]
set -u
if ! command -v weston >/dev/null 2>&1; then
    echo "SKIPPED: weston is not installed (Debian package weston)"
    exit 0
fi
runtime=$(mktemp -d "${TMPDIR:-/tmp}/corvanta-weston.XXXXXX") || exit 1
chmod 700 "$runtime"
socket=corvanta-test
XDG_RUNTIME_DIR=$runtime weston --backend=headless-backend.so --socket=$socket --idle-time=0 \
    --no-config >"$runtime/weston.log" 2>&1 &
weston=$!
stop() {
    kill "$weston" 2>/dev/null
    wait "$weston" 2>/dev/null
    rm -rf "$runtime"
}
trap stop EXIT

# Weston makes its socket once it listens; a Weston that ends before then cannot start here.
while [ ! -S "$runtime/$socket" ]; do
    if ! kill -0 "$weston" 2>/dev/null; then
        echo "SKIPPED: weston cannot start here:"
        cat "$runtime/weston.log"
        exit 0
    fi
    sleep 0.1
done

# Qt's Wayland client and Mesa's EGL leave objects to the end of the process (see
# sanitizer-suppressions.txt); only a full unwind shows their libraries in the leak stacks.
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}fast_unwind_on_malloc=0"
export ASAN_OPTIONS
XDG_RUNTIME_DIR=$runtime WAYLAND_DISPLAY=$socket QT_QPA_PLATFORM=wayland "$@"
