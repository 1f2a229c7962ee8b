#!/usr/bin/env bash
# Installs what is missing, builds, then starts an editor or runs every test.
#   ./build.sh run rosterpad|ledgerpad|harborpad [state]
#   ./build.sh test [plain]   (plain: the plain build's tests alone)
#   ./build.sh package    (build/*.deb)
#   ./build.sh bench [rounds [1 GiB rounds]]   (or --start [rounds]: start-up alone)
#   ./build.sh windows    (build-windows/*.zip and *-setup.exe, tested under Wine)
#   ./build.sh user-test  (as root: the plain tests again as a user who is not root)
#   ./build.sh fresh-debian bookworm|trixie   (as root: the README's commands in a new root)
set -euo pipefail
cd "$(dirname "$0")"
source tools/progress.sh
codename="$(. /etc/os-release && echo "${VERSION_CODENAME:-}")"

# The packages of the named groups of debian-packages.txt: each group's own line, and its
# line for this release.
packages_of() {
    local group
    for group in "$@"; do
        sed -n "s/^$group\( ($codename)\)\?:[[:space:]]*//p" debian-packages.txt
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
    if [ "$(id -u)" -ne 0 ]; then
        command -v sudo >/dev/null \
            || { echo "Installing needs root: run as root, or install sudo." >&2; return 1; }
        as_root=(sudo "${as_root[@]}")
        # Asked before the progress line, which would write over sudo's question.
        sudo -v
    fi
    local log
    log="$(mktemp "${TMPDIR:-/tmp}/corvanta-apt.XXXXXX")"
    echo "Installing ${#missing[@]} packages: ${missing[*]}"
    if ! progress_run "$log" "apt-get" "${as_root[@]}" sh -c \
        'apt-get update -q && apt-get install -y -q --no-install-recommends "$@"' \
        apt "${missing[@]}"; then
        cat "$log" >&2
        echo "Installing ${missing[*]} failed; the log is kept in $log." >&2
        return 1
    fi
    rm -f "$log"
}

# Runs each named step in turn as a stage of its own, with its time. The first that fails ends
# the run, naming itself and the stages that did not run. Each runs in a subshell with -e in
# force: a function called as a condition would run on past its failures.
run_stages() {
    local stages=("$@") i status start
    for i in "${!stages[@]}"; do
        local name="${stages[i]//_/ }"
        echo "== $name"
        start=$SECONDS
        set +e
        (
            set -e
            "${stages[i]}"
        )
        status=$?
        set -e
        local took
        took="$(progress_duration $((SECONDS - start)))"
        if [ "$status" -ne 0 ]; then
            echo "== $name failed after $took" >&2
            local rest=("${stages[@]:i+1}")
            [ ${#rest[@]} -eq 0 ] || echo "== not run: $(printf '%s, ' "${rest[@]//_/ }" | sed 's/, $//')" >&2
            exit "$status"
        fi
        echo "== $name done in $took"
    done
}

jobs="${CORVANTA_JOBS:-$(nproc)}"
# The groups of debian-packages.txt that the command needs.
groups=()

install_packages() {
    install_missing "${groups[@]}"
}

# Each build folder is a preset of CMakePresets.json, with its options and its tests'
# environment: build/ is "plain". Their configure step's output is left out.
configure_and_build() {
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" --parallel "$jobs"
}

build() {
    configure_and_build plain
}

plain_tests() {
    ctest --preset plain --parallel "$jobs"
}

# Every test again under AddressSanitizer and UndefinedBehaviorSanitizer; any report fails
# its test. The preset's options add to what the caller set, so children that add their own
# still see these.
sanitized_tests() {
    configure_and_build sanitizer
    ctest --preset sanitizer --parallel "$jobs"
}

# The byte layer's route through Qt's files, which only systems that are neither Linux nor
# Windows take, built and tested here too so that it cannot rot unseen. The packaging's tests
# are the plain build's alone.
qt_route_tests() {
    configure_and_build qtroute
    ctest --preset qtroute --parallel "$jobs"
}

# Each fuzz target for a short, bounded time, side by side, as a test of the fuzz tree: each is
# one process on one core. A finding fails the run and is kept in build-fuzz/ as the input that
# shows it.
fuzz_targets() {
    configure_and_build fuzz
    ctest --preset fuzz --parallel "$jobs" >build-fuzz/fuzz-tests.log \
        || { cat build-fuzz/fuzz-tests.log; return 1; }
    local log
    for log in build-fuzz/*_fuzz.log; do
        echo "$(basename "$log" .log): $(grep -o 'Done [0-9]* runs.*' "$log")"
    done
}

debian_package() {
    rm -f build/*.deb
    cpack --preset plain
    ls build/*.deb
}

# The plain tests again as nobody, with a home folder of its own and no locale set: the tests
# that only pass as root show. Root has installed what they need, so nothing asks for sudo.
# Where nobody can read the tree, nobody tests the build folder, lent for the run and given
# back; elsewhere (a tree in root's home) nobody builds and tests a copy of its own.
tests_as_a_user() {
    local home status=0
    home="$(mktemp -d "${TMPDIR:-/tmp}/corvanta-user.XXXXXX")"
    chown nobody:nogroup "$home"
    as_nobody() {
        setpriv --reuid=nobody --regid=nogroup --clear-groups -- env -i HOME="$home" \
            USER=nobody LOGNAME=nobody PATH=/usr/local/bin:/usr/bin:/bin "$@" </dev/null
    }
    if as_nobody test -r "$PWD/CMakeLists.txt"; then
        local owner
        owner="$(stat -c %u:%g build)"
        chown -R nobody:nogroup build
        as_nobody bash -c 'cd build && QT_QPA_PLATFORM=offscreen ctest --output-on-failure \
            --parallel "$0"' "$jobs" || status=$?
        chown -R "$owner" build
    else
        mkdir "$home/src"
        tar -C . --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . \
            | tar -C "$home/src" -xf -
        chown -R nobody:nogroup "$home/src"
        as_nobody CORVANTA_JOBS="$jobs" bash -c 'cd "$HOME/src" && ./build.sh test plain' \
            || status=$?
    fi
    rm -rf "$home"
    return "$status"
}

# The README's commands as a new user would meet them, in a new root of the named release:
# see desktop/tests/freshmachine.sh.
fresh_root() {
    desktop/tests/freshmachine.sh "$release" "$PWD/build-fresh/$release" "$PWD"
}

# The Windows edition, cross-built with mingw-w64 against a Qt built once from Debian's
# source into build-windows/qt-<version>/, packed as a zip and an installer and tested under
# Wine. The Linux build comes first: its icon tool draws the PNGs that become the .ico files.
windows_out=build-windows

windows_qt() {
    windows/build-qt.sh "$windows_out" "$jobs" >/dev/null
}

# The "windows" preset finds Qt where windows/build-qt.sh puts it.
windows_editors() {
    local qt
    qt="$(windows/build-qt.sh "$windows_out")"
    [ "$qt" = "$PWD/$windows_out/qt-6.4.2" ] \
        || { echo "CMakePresets.json's windows preset names another Qt than $qt." >&2; return 1; }
    configure_and_build windows
    rm -f "$windows_out"/editors/corvanta-editors-* "$windows_out"/corvanta-editors-*
    cpack --preset windows >/dev/null
}

windows_tests() {
    ctest --preset windows --parallel "$jobs"
    cp "$windows_out"/editors/corvanta-editors-*-windows-x64.zip \
        "$windows_out"/editors/corvanta-editors-*-windows-x64-setup.exe "$windows_out/"
    ls -l "$windows_out"/corvanta-editors-*
}

needs_root() {
    [ "$(id -u)" -eq 0 ] && return
    echo "'$1' needs root: $2." >&2
    exit 2
}

case "${1:-}" in
run)
    program="${2:-rosterpad}"
    case "$program" in
    rosterpad | ledgerpad | harborpad) ;;
    *) echo "Unknown program '$program': choose rosterpad, ledgerpad or harborpad." >&2; exit 2 ;;
    esac
    groups=(build fonts)
    run_stages install_packages build
    exec "build/$program/$program" "${@:3}"
    ;;
test)
    case "${2:-}" in
    "")
        groups=(build fonts package test wayland accessibility fuzz)
        run_stages install_packages build plain_tests sanitized_tests qt_route_tests fuzz_targets
        ;;
    plain)
        groups=(build fonts package test wayland accessibility)
        run_stages install_packages build plain_tests
        ;;
    *) echo "Unknown test set '$2': leave it out for every test, or say plain." >&2; exit 2 ;;
    esac
    ;;
user-test)
    needs_root user-test "it runs the tests as nobody"
    groups=(build fonts package test wayland accessibility)
    run_stages install_packages build tests_as_a_user
    ;;
fresh-debian)
    needs_root fresh-debian "it makes a root with debootstrap and mounts into it"
    release="${2:-}"
    case "$release" in
    bookworm | trixie) ;;
    *) echo "Name the release for the new root: bookworm or trixie." >&2; exit 2 ;;
    esac
    groups=(test)
    run_stages install_packages fresh_root
    ;;
package)
    groups=(build fonts package)
    run_stages install_packages build debian_package
    ;;
bench)
    groups=(build fonts bench)
    run_stages install_packages build
    exec build/bench/corvanta_bench "${@:2}"
    ;;
windows)
    if [ "$codename" != bookworm ]; then
        echo "The Windows edition is built on Debian 12 (bookworm) alone: its Qt is built from bookworm's qt6-base 6.4.2 source, which ${codename:-this system}'s archive does not hold, with bookworm's Qt 6.4 as its host tools." >&2
        exit 2
    fi
    groups=(build fonts windows)
    run_stages install_packages build windows_qt windows_editors windows_tests
    ;;
*)
    echo "usage: $0 run rosterpad|ledgerpad|harborpad [state]" >&2
    echo "       $0 test [plain]" >&2
    echo "       $0 package" >&2
    echo "       $0 bench [rounds [1 GiB rounds]]" >&2
    echo "       $0 windows" >&2
    echo "       $0 user-test                      (as root)" >&2
    echo "       $0 fresh-debian bookworm|trixie   (as root)" >&2
    exit 2
    ;;
esac
