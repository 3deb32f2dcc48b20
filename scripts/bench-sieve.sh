#!/usr/bin/env bash
# Builds the sieve benchmark in Release, at -O2 as the program is compiled
# (preset native-bench), and runs it:
#   scripts/bench-sieve.sh [--small BYTES] [--largest BYTES]
#   scripts/bench-sieve.sh --against COMMIT [--small BYTES] [--largest BYTES]
# The second runs that commit's benchmark and ours in turn, three times each,
# both at the same segment sizes (by default 32 KiB and 256 KiB, the older
# rule's on most machines): the code alone compared.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
cd "$root"

build_preset native-bench
ours="$root/build/bench-native/bench/native/sieve_bench"
if [ "${1:-}" != "--against" ]; then
    exec "$ours" "$@"
fi

commit=$2
shift 2
small=32768
largest=262144
while [ $# -gt 0 ]; do
    case "$1" in
        --small) small=$2 ;;
        --largest) largest=$2 ;;
        *) echo "usage: scripts/bench-sieve.sh --against COMMIT [--small BYTES] [--largest BYTES]" >&2; exit 2 ;;
    esac
    shift 2
done
sizes=(--small "$small" --largest "$largest")
old="$root/build/bench-against"
rm -rf "$old"
git -C "$root" worktree add -f --detach "$old" "$commit" >/dev/null
trap 'git -C "$root" worktree remove --force "$old"' EXIT
# The older commit is built by this tree's presets, so that both are built alike.
cp "$root/CMakePresets.json" "$old/"
(cd "$old" && build_preset native-bench)
for run in 1 2 3; do
    echo "== run $run: $commit, ${sizes[*]}"
    "$old/build/bench-native/bench/native/sieve_bench" "${sizes[@]}"
    echo "== run $run: this tree, ${sizes[*]}"
    "$ours" "${sizes[@]}"
done
