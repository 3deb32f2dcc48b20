#!/usr/bin/env bash
# Undoes make-fault-disks.sh: unmounts every place, clears the immutable
# flags and removes DIR, so that nothing of the fault tests can stop the next
# run, a removal of the build tree or a `git clean`. Runs as the ctest
# cleanup after the fault tests, whether they passed or not, and before each
# setup; scripts/test.sh also runs it before building. Fails only when DIR is
# still there afterwards.
#   tests/faults/release-fault-disks.sh DIR
set -u
dir=$1
[ -e "$dir" ] || exit 0
# Places that root made beforehand are released by root (scripts/test.sh).
[ "${TWINPRIMES_FAULT_PLACES_READY:-0}" = 1 ] && exit 0

as_root() {
    if [ "$(id -u)" = 0 ]; then "$@"; else sudo -n "$@"; fi
}

for place in "$dir"/*/; do
    place=${place%/}
    if mountpoint -q "$place"; then
        # A mount still in use (a program not yet gone) is detached lazily.
        as_root umount "$place" 2>/dev/null || as_root umount -l "$place"
    fi
done
# Only the places themselves are searched: nothing mounted is left to cross.
find "$dir" -xdev -exec lsattr -d {} + 2>/dev/null |
    awk '$1 ~ /i/ { sub(/^[^ ]+ /, ""); print }' |
    while IFS= read -r path; do as_root chattr -i "$path"; done
rm -rf "$dir"
if [ -e "$dir" ]; then
    echo "release-fault-disks: $dir could not be removed" >&2
    exit 1
fi
