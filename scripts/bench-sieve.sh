#!/usr/bin/env bash
# Builds the sieve benchmark in Release, at -O2 as the program is compiled
# (preset native-bench), and runs it:
#   scripts/bench-sieve.sh [--small BYTES] [--largest BYTES]
#   scripts/bench-sieve.sh --against COMMIT
# The second runs that commit's benchmark and ours in turn, three times each,
# ours at the old segment sizes (32 KiB, 256 KiB): the code alone compared.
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
old="$root/build/bench-against"
rm -rf "$old"
git -C "$root" worktree add -f --detach "$old" "$commit" >/dev/null
trap 'git -C "$root" worktree remove --force "$old"' EXIT
# The older commit is built by this tree's presets, so that both are built alike.
cp "$root/CMakePresets.json" "$old/"
(cd "$old" && build_preset native-bench)
for run in 1 2 3; do
    echo "== run $run: $commit"
    "$old/build/bench-native/bench/native/sieve_bench"
    echo "== run $run: this tree, sizes forced to 32 KiB and 256 KiB"
    "$ours" --small 32768 --largest 262144
done
