#!/usr/bin/env bash
# Makes the places where the fault tests start twinprimes.exe, from the Linux
# side, since Wine cannot: small file systems that the tests fill up, a
# read-only mount, and folders and files made immutable, which no account can
# change. Runs as the ctest fixture before the fault tests. What it made goes
# into DIR/status.txt, a line per place, «NAME ok» or «NAME unavailable
# REASON»; a test whose place is missing skips with REASON.
#   tests/faults/make-fault-disks.sh DIR
# The places belong to the account that runs the tests: the caller, or the
# account named by TWINPRIMES_FAULT_OWNER when root makes them for another.
# With TWINPRIMES_FAULT_PLACES_READY=1 the places were made beforehand by root
# (scripts/test.sh), and the fixture only shows their status.
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
dir=$1

if [ "${TWINPRIMES_FAULT_PLACES_READY:-0}" = 1 ]; then
    cat "$dir/status.txt"
    exit 0
fi
owner_uid=$(id -u "${TWINPRIMES_FAULT_OWNER:-$(id -un)}")
owner_gid=$(id -g "${TWINPRIMES_FAULT_OWNER:-$(id -un)}")

# Whatever an earlier run left (a mount, an immutable file) goes first.
bash "$here/release-fault-disks.sh" "$dir" || exit 1
mkdir -p "$dir"
chown "$owner_uid:$owner_gid" "$dir" 2>/dev/null || true
status="$dir/status.txt"
: >"$status"

# Root's commands: run directly as root, else through sudo without a password.
as_root() {
    if [ "$(id -u)" = 0 ]; then
        "$@"
    elif command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
        sudo -n "$@"
    else
        echo "needs root, or sudo without a password"
        return 1
    fi
}

# Runs a command and records its place as made, or as unavailable with the
# command's own complaint.
record() {
    local place=$1; shift
    local complaint
    if complaint=$("$@" 2>&1); then
        echo "$place ok" >>"$status"
    else
        echo "$place unavailable $(echo "$complaint" | tr '\n' ' ')" >>"$status"
    fi
}

# A 16 MiB tmpfs, owned by whoever runs the tests.
make_tmpfs() {
    mkdir -p "$1" &&
    as_root mount -t tmpfs -o "size=16m,mode=0755,uid=$owner_uid,gid=$owner_gid" tmpfs "$1"
}

# A 16 MiB ext2 image, loop-mounted; no blocks are reserved for root, so that
# the disk is as full for root as for anyone.
make_ext2() {
    mkdir -p "$1" &&
    truncate -s 16M "$1.img" &&
    mkfs.ext2 -q -F -m 0 "$1.img" &&
    as_root mount -o loop "$1.img" "$1" &&
    as_root chown "$owner_uid:$owner_gid" "$1"
}

# An empty tmpfs mounted read-only.
make_readonly_mount() {
    mkdir -p "$1" && as_root mount -t tmpfs -o size=1m,ro tmpfs "$1"
}

# A folder holding one immutable file with the text "kept".
make_immutable_file() {
    mkdir -p "$1" && printf kept >"$1/$2" &&
    chown "$owner_uid:$owner_gid" "$1" "$1/$2" 2>/dev/null; as_root chattr +i "$1/$2"
}

# An empty immutable folder: nothing can be made in it.
make_immutable_folder() {
    mkdir -p "$1" && { chown "$owner_uid:$owner_gid" "$1" 2>/dev/null; as_root chattr +i "$1"; }
}

for fs in tmpfs ext2; do
    for use in bitmap report; do
        record "$fs-$use" "make_$fs" "$dir/$fs-$use"
    done
done
record readonly-mount make_readonly_mount "$dir/readonly-mount"
record immutable-bitmap make_immutable_file "$dir/immutable-bitmap" "~data.tmp"
record immutable-report make_immutable_file "$dir/immutable-report" Out.txt
record immutable-folder make_immutable_folder "$dir/immutable-folder"
cat "$status"
