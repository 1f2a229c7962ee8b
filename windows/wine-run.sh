#!/usr/bin/env bash
# Runs a cross-built program under Wine, as CTest's emulator: in a Wine prefix of the build's
# own, with Qt's DLLs and plugins and the mingw runtime found where the build left them.
#   windows/wine-run.sh QT_PREFIX WINE_PREFIX PROGRAM [ARGUMENT…]
set -euo pipefail
qt="$1"
export WINEPREFIX="$2"
shift 2
. "$(dirname "$0")/wine-env.sh"
runtime="$(dirname "$(x86_64-w64-mingw32-g++-posix -print-file-name=libstdc++-6.dll)")"
pthread="$(dirname "$(realpath "$(x86_64-w64-mingw32-g++-posix -print-file-name=libwinpthread-1.dll)")")"
# Wine reads WINEPATH as Windows paths; the whole Unix tree is its drive Z:.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
export WINEPATH="$(windows_path "$qt/bin");$(windows_path "$runtime");$(windows_path "$pthread")"
export QT_PLUGIN_PATH="$(windows_path "$qt/plugins")"
# Without a console window, Qt Test and Qt's warnings go to the debugger's log, which nobody
# reads here; CTest reads the pipes.
export QT_FORCE_STDERR_LOGGING=1
# The offscreen platform on Windows knows only the fonts of the folder beside the prefix.
fonts="$WINEPREFIX-fonts"
export QT_QPA_FONTDIR="$(windows_path "$fonts")"
[ -f "$WINEPREFIX/system.reg" ] && [ -d "$fonts" ] || "$(dirname "$0")/wine-prefix.sh" "$WINEPREFIX"
# Wine hands no QT_ variable of the host to a Windows program, lest the host's Qt settings
# mislead it; a WINE in front of the name hands it over (CTest's QT_QPA_PLATFORM among them).
for name in $(compgen -e); do
    case "$name" in QT_*) export "WINE$name=${!name}" ;; esac
done
exec wine "$@"
