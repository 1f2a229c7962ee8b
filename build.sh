#!/usr/bin/env bash
# Installs what is missing, builds, then starts an editor or runs every test.
#   ./build.sh run rosterpad|ledgerpad|harborpad
#   ./build.sh test
#   ./build.sh package    (build/*.deb)
#   ./build.sh bench [rounds [1 GiB rounds]]   (or --start [rounds]: start-up alone)
#   ./build.sh windows    (build-windows/*.zip and *-setup.exe, tested under Wine)
set -euo pipefail
cd "$(dirname "$0")"

# The packages of the named groups of debian-packages.txt.
packages_of() {
    local group
    for group in "$@"; do
        sed -n "s/^$group:[[:space:]]*//p" debian-packages.txt
    done | tr -s ' \n' '\n\n'
}

# Installs the packages of the given groups that are missing.
install_missing() {
    local wanted
    mapfile -t wanted < <(packages_of "$@")
    local missing=()
    for package in "${wanted[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    # sudo's env_reset drops variables set before it, so the frontend is set after it.
    local as_root=(env DEBIAN_FRONTEND=noninteractive)
    [ "$(id -u)" -eq 0 ] || as_root=(sudo "${as_root[@]}")
    local log
    log="$(mktemp "${TMPDIR:-/tmp}/corvanta-apt.XXXXXX")"
    echo "Installing ${missing[*]}"
    if ! { "${as_root[@]}" apt-get update -qq \
        && "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"; } \
        >"$log" 2>&1; then
        cat "$log" >&2
        echo "Installing ${missing[*]} failed; the log is kept in $log." >&2
        return 1
    fi
    rm -f "$log"
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --parallel "$(nproc)"
}

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails
# its test. The options add to what the caller set, so children that add their own still
# see these.
sanitized_tests() {
    cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_SANITIZE=ON >/dev/null
    cmake --build build-asan --parallel "$(nproc)"
    (
        cd build-asan
        export QT_QPA_PLATFORM=offscreen
        export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=1:halt_on_error=1"
        export LSAN_OPTIONS="${LSAN_OPTIONS:+$LSAN_OPTIONS:}suppressions=$PWD/../sanitizer-suppressions.txt"
        export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}print_stacktrace=1:halt_on_error=1"
        ctest --output-on-failure --parallel "$(nproc)"
    )
}

# The byte layer's route through Qt's files, which only systems that are neither Linux nor
# Windows take, built and tested here too so that it cannot rot unseen.
qt_route_tests() {
    cmake -S . -B build-qtroute -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCORVANTA_QT_FILE_ACCESS=ON \
        >/dev/null
    cmake --build build-qtroute --parallel "$(nproc)"
    (cd build-qtroute && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)" \
        -E '^(installed_tree|package|package_on_fresh_debian)$')
}

# Each fuzz target for a short, bounded time; a finding fails the run and is kept in
# build-fuzz/ as the input that shows it.
fuzz_briefly() {
    if ! command -v clang++ >/dev/null; then
        echo "clang++ is not installed: fuzz targets skipped"
        return
    fi
    cmake -S . -B build-fuzz -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE=RelWithDebInfo \
        -DCORVANTA_FUZZ=ON >/dev/null
    cmake --build build-fuzz --parallel "$(nproc)"
    for target in numberrules_fuzz statefile_fuzz; do
        mkdir -p "build-fuzz/corpus/$target"
        if ! "build-fuzz/fuzz/$target" -max_total_time="${FUZZ_SECONDS:-25}" \
            -artifact_prefix=build-fuzz/ "build-fuzz/corpus/$target" >"build-fuzz/$target.log" 2>&1; then
            tail -n 60 "build-fuzz/$target.log"
            return 1
        fi
        echo "$target: $(grep -o 'Done [0-9]* runs.*' "build-fuzz/$target.log")"
    done
}

# The Windows edition, cross-built with mingw-w64 against a Qt built once from Debian's
# source into build-windows/qt-<version>/, packed as a zip and an installer and tested under
# Wine. The Linux build comes first: its icon tool draws the PNGs that become the .ico files.
windows_edition() {
    local out=build-windows
    build
    local qt
    qt="$(windows/build-qt.sh "$out" "$(nproc)")"
    local host_cmake
    host_cmake="/usr/lib/$(gcc -print-multiarch)/cmake"
    cmake -S . -B "$out/editors" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_TOOLCHAIN_FILE="$PWD/windows/mingw-toolchain.cmake" -DCMAKE_PREFIX_PATH="$qt" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake" \
        -DCORVANTA_ICON_DIR="$PWD/build/desktop/icons/hicolor" \
        "-DCMAKE_CROSSCOMPILING_EMULATOR=$PWD/windows/wine-run.sh;$qt;$PWD/$out/wine-tests" \
        >/dev/null
    cmake --build "$out/editors" --parallel "$(nproc)"
    rm -f "$out"/editors/corvanta-editors-* "$out"/corvanta-editors-*
    (cd "$out/editors" && cpack >/dev/null)
    (cd "$out/editors" && ctest --output-on-failure --parallel "$(nproc)")
    cp "$out"/editors/corvanta-editors-*-windows-x64.zip \
        "$out"/editors/corvanta-editors-*-windows-x64-setup.exe "$out/"
    ls -l "$out"/corvanta-editors-*
}

case "${1:-}" in
run)
    program="${2:-rosterpad}"
    case "$program" in
    rosterpad) folder=party ;;
    ledgerpad) folder=misc ;;
    harborpad) folder=ports ;;
    *) echo "Unknown program '$program': choose rosterpad, ledgerpad or harborpad." >&2; exit 2 ;;
    esac
    install_missing build fonts
    build
    exec "build/$folder/$program"
    ;;
test)
    install_missing build fonts package test wayland accessibility
    build
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
    sanitized_tests
    qt_route_tests
    fuzz_briefly
    ;;
package)
    install_missing build fonts package
    build
    rm -f build/*.deb
    (cd build && cpack -G DEB)
    ls build/*.deb
    ;;
bench)
    install_missing build fonts bench
    build
    exec build/bench/corvanta_bench "${@:2}"
    ;;
windows)
    install_missing build fonts windows
    windows_edition
    ;;
*)
    echo "usage: $0 run rosterpad|ledgerpad|harborpad" >&2
    echo "       $0 test" >&2
    echo "       $0 package" >&2
    echo "       $0 bench [rounds [1 GiB rounds]]" >&2
    echo "       $0 windows" >&2
    exit 2
    ;;
esac
