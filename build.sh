#!/usr/bin/env bash
# Installs what is missing, builds, then starts an editor or runs every test.
#   ./build.sh run rosterpad|ledgerpad|harborpad
#   ./build.sh test
#   ./build.sh package    (build/*.deb)
#   ./build.sh bench [rounds [1 GiB rounds]]   (or --start [rounds]: start-up alone)
set -euo pipefail
cd "$(dirname "$0")"

# What building and running the editors needs. The package depends on the fonts-* entries of
# this line (cmake/packaging.cmake reads it).
packages=(cmake make g++ qt6-base-dev qt6-base-dev-tools qt6-svg-dev gzip fonts-liberation fonts-terminus)
# What making the package needs besides.
package_tools=(dpkg-dev file)
# What the tests need besides: the tools that check the desktop data and the package, and
# clang for the sanitizer build and the fuzz targets.
test_tools=("${package_tools[@]}" desktop-file-utils appstream shared-mime-info libglib2.0-bin
    lintian debootstrap clang libclang-rt-14-dev)

# Installs those of the given packages that are missing.
install_missing() {
    local missing=()
    for package in "$@"; do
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

case "${1:-}" in
run)
    program="${2:-rosterpad}"
    case "$program" in
    rosterpad) folder=party ;;
    ledgerpad) folder=misc ;;
    harborpad) folder=ports ;;
    *) echo "Unknown program '$program': choose rosterpad, ledgerpad or harborpad." >&2; exit 2 ;;
    esac
    install_missing "${packages[@]}"
    build
    exec "build/$folder/$program"
    ;;
test)
    install_missing "${packages[@]}" "${test_tools[@]}"
    build
    (cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)")
    sanitized_tests
    fuzz_briefly
    ;;
package)
    install_missing "${packages[@]}" "${package_tools[@]}"
    build
    rm -f build/*.deb
    (cd build && cpack -G DEB)
    ls build/*.deb
    ;;
bench)
    install_missing "${packages[@]}" xvfb
    build
    exec build/bench/corvanta_bench "${@:2}"
    ;;
*)
    echo "usage: $0 run rosterpad|ledgerpad|harborpad" >&2
    echo "       $0 test" >&2
    echo "       $0 package" >&2
    echo "       $0 bench [rounds [1 GiB rounds]]" >&2
    exit 2
    ;;
esac
