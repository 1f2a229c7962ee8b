#!/usr/bin/env bash
# Runs a cross-built program under Wine, as CTest's emulator: in a Wine prefix of the build's
# own, with Qt's DLLs and plugins and the mingw runtime found where the build left them.
#   windows/wine-run.sh QT_PREFIX WINE_PREFIX PROGRAM [ARGUMENT…]
set -euo pipefail
qt="$1"
export WINEPREFIX="$2"
shift 2
export WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
pthread="$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")"
# Wine reads WINEPATH as Windows paths; the whole Unix tree is its drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path "$pthread")"
export QT_PLUGIN_PATH="$(windows_path "$qt/plugins")"
# Tests start in parallel: the first one makes the prefix, the others wait for it.
mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        wineboot -i >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$WINEPREFIX.lock"
exec wine "$@"
