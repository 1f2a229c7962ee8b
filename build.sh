#!/usr/bin/env bash
# Installs what is missing, builds, then starts an editor or runs every test.
#   ./build.sh run rosterpad|ledgerpad|harborpad
#   ./build.sh test
set -euo pipefail
cd "$(dirname "$0")"

packages=(cmake make g++ qt6-base-dev qt6-base-dev-tools fonts-liberation fonts-terminus)

install_missing() {
    local missing=()
    for package in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed' \
            || missing+=("$package")
    done
    [ ${#missing[@]} -eq 0 ] && return
    local as_root=()
    [ "$(id -u)" -eq 0 ] || as_root=(sudo)
    "${as_root[@]}" apt-get update -qq
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
}

build() {
    cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build build --parallel "$(nproc)"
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
    install_missing
    build
    exec "build/$folder/$program"
    ;;
test)
    install_missing
    build
    cd build
    QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel "$(nproc)"
    ;;
*)
    echo "usage: $0 run rosterpad|ledgerpad|harborpad" >&2
    echo "       $0 test" >&2
    exit 2
    ;;
esac
