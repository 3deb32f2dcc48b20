#!/usr/bin/env bash
# The places where the fault tests start twinprimes.exe, made by root from
# the Linux side, since Wine cannot, for the account that runs the tests.
#   tests/faults/fault-places.sh make DIR OWNER
#   tests/faults/fault-places.sh release DIR
# make writes DIR/status.txt, «NAME ok» or «NAME unavailable REASON» a line,
# from which a test whose place is missing skips with the reason. release
# undoes it all, so that nothing stops a removal of the tree or a `git clean`.
set -uo pipefail

release_places() {
    local dir=$1 place
    for place in "$dir"/*/; do
        # A mount still in use (a program not yet gone) is detached lazily.
        if mountpoint -q "$place"; then umount "$place" 2>/dev/null || umount -l "$place"; fi
    done
    # Nothing mounted is left to cross.
    chattr -R -i "$dir" 2>/dev/null
    if ! rm -rf "$dir"; then
        echo "fault-places: $dir could not be removed" >&2
        return 1
    fi
}

# Records a place as made by the command, or as unavailable with its complaint.
record() {
    local place=$1 complaint; shift
    if complaint=$("$@" 2>&1); then
        echo "$place ok" >>"$status"
    else
        echo "$place unavailable $(echo "$complaint" | tr '\n' ' ')" >>"$status"
    fi
}

# A tmpfs: the small disks that the tests fill up, and the read-only mount.
make_tmpfs() {
    mkdir -p "$1" && mount -t tmpfs -o "$2" tmpfs "$1"
}

# A 16 MiB ext2 image, loop-mounted; no blocks are reserved for root, so that
# the disk is as full for root as for anyone.
make_ext2() {
    mkdir -p "$1" &&
    truncate -s 16M "$1.img" &&
    mkfs.ext2 -q -F -m 0 "$1.img" &&
    mount -o loop "$1.img" "$1" &&
    chown "$owner:$group" "$1"
}

# A folder made immutable, or holding one immutable file with the text
# "kept": no account can change them.
make_immutable() {
    mkdir -p "$1" && chown "$owner:$group" "$1" || return 1
    if [ -z "${2:-}" ]; then
        chattr +i "$1"
        return
    fi
    printf kept >"$1/$2" && chown "$owner:$group" "$1/$2" && chattr +i "$1/$2"
}

make_places() {
    local dir=$1 use
    owner=$(id -u "$2") group=$(id -g "$2") status=$dir/status.txt
    release_places "$dir" &&
        mkdir -p "$dir" &&
        chown "$owner:$group" "$dir" &&
        : >"$status" || return 1
    for use in bitmap small-bitmap report; do
        record "tmpfs-$use" make_tmpfs "$dir/tmpfs-$use" "size=16m,mode=0755,uid=$owner,gid=$group"
        record "ext2-$use" make_ext2 "$dir/ext2-$use"
    done
    # A small disk that no test fills: the 64-bit program's jobs whose
    # bitmaps are gigabytes or more meet the full-disk ending there.
    record tmpfs-huge-bitmaps make_tmpfs "$dir/tmpfs-huge-bitmaps" "size=16m,mode=0755,uid=$owner,gid=$group"
    # A disk of 160 KiB, two pieces and a half of the zero fill, which one
    # test fills.
    record tmpfs-short-zeros make_tmpfs "$dir/tmpfs-short-zeros" "size=160k,mode=0755,uid=$owner,gid=$group"
    record readonly-mount make_tmpfs "$dir/readonly-mount" size=1m,ro
    record immutable-bitmap make_immutable "$dir/immutable-bitmap" "~data.tmp"
    record immutable-report make_immutable "$dir/immutable-report" Out.txt
    record immutable-folder make_immutable "$dir/immutable-folder"
    cat "$status"
}

case "${1:-}" in
    make|release) "$1_places" "${@:2}" ;;
    *) echo "usage: $0 make DIR OWNER | release DIR" >&2; exit 2 ;;
esac
