#!/usr/bin/env bash
# The README's commands as a newcomer meets them: in a new minimal root of the named Debian
# release, made by debootstrap, a user with passwordless sudo and no locale set builds the
# editors and runs the plain tests, builds the package and installs it with apt-get, then
# starts each installed program. Needs root. CORVANTA_DEBIAN_MIRROR names another mirror.
#   desktop/tests/freshmachine.sh RELEASE WORK_DIR SOURCE_DIR
#
# The root lives in a mount namespace and a PID namespace of its own: its mounts are not seen
# outside, and whatever the tests leave running there (a bus, a display) ends with it.
set -euo pipefail
release="$1"
work="$2"
source="$(cd "$3" && pwd)"
source "$source/tools/progress.sh"
mirror="${CORVANTA_DEBIAN_MIRROR:-http://deb.debian.org/debian}"
root="$work/root"
user=newcomer

rm -rf "$work"
mkdir -p "$work"
echo "Making a $release root in $root"
if ! progress_run "$work/debootstrap.log" debootstrap \
    debootstrap --variant=minbase --include=ca-certificates,sudo "$release" "$root" "$mirror"; then
    tail -n 40 "$work/debootstrap.log" >&2
    exit 1
fi
cp /etc/resolv.conf "$root/etc/resolv.conf"
chroot "$root" useradd --create-home --shell /bin/bash "$user"
# sudo warns on every call where the host's name does not resolve.
echo "127.0.1.1 $(hostname)" >>"$root/etc/hosts"
echo "$user ALL=(ALL) NOPASSWD: ALL" >"$root/etc/sudoers.d/$user"
chmod 0440 "$root/etc/sudoers.d/$user"
mkdir "$root/home/$user/src"
tar -C "$source" --exclude=./.git --exclude=./build --exclude='./build-*' -cf - . \
    | tar -C "$root/home/$user/src" -xf -
chroot "$root" chown -R "$user:$user" "/home/$user/src"

# What the newcomer types, with a login's environment and nothing else: no LANG, no LC_*.
steps='set -e
cd ~/src
./build.sh test plain
./build.sh package
sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y ./build/corvanta-editors_*.deb
for program in rosterpad ledgerpad harborpad; do
    version="$(/usr/bin/$program --version)"
    case "$version" in "$program "*) echo "installed: $version" ;; *) exit 1 ;; esac
done'
ids="$(chroot "$root" id -u "$user"):$(chroot "$root" id -g "$user")"
if ! unshare --mount --propagation private --pid --fork -- bash -c '
    set -e
    root="$1" user="$2" ids="$3" steps="$4" jobs="$5"
    mount -t proc proc "$root/proc"
    mount -t sysfs sysfs "$root/sys"
    mount --rbind /dev "$root/dev"
    mount -t devpts -o newinstance,ptmxmode=0666,mode=0620 devpts "$root/dev/pts"
    mount -t tmpfs -o mode=1777 shm "$root/dev/shm"
    mount -t tmpfs -o mode=0755 run "$root/run"
    exec chroot --userspec="$ids" --groups="${ids#*:}" "$root" env -i HOME="/home/$user" \
        USER="$user" LOGNAME="$user" SHELL=/bin/bash PATH=/usr/local/bin:/usr/bin:/bin \
        ${jobs:+CORVANTA_JOBS="$jobs"} bash -c "$steps"
' freshroot "$root" "$user" "$ids" "$steps" "${CORVANTA_JOBS:-}" </dev/null; then
    echo "The $release root is kept in $root; its user's tree is in home/$user/src." >&2
    exit 1
fi
rm -rf "$work"
echo "Built, tested, packed and installed as $user in a fresh $release root"
