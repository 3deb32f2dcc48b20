#!/usr/bin/env bash
# Builds the native tree in Release with -O2, as the program is compiled, in
# build/bench-native (or under $TWINPRIMES_BUILD), and runs the sieve benchmark:
#   scripts/bench-sieve.sh [--small BYTES] [--largest BYTES]
# With --against COMMIT it also builds that commit's benchmark and runs the
# two in turn, three times each, ours with the segment sizes forced to the
# old constants (32 KiB small, 256 KiB largest), so that the code alone is
# compared on one machine in one run.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
builds="${TWINPRIMES_BUILD:-$root/build}"
mkdir -p "$builds"

# build_bench SOURCE BUILD: configures and builds sieve_bench, quietly.
build_bench() {
    cmake -S "$1" -B "$2" -DTWINPRIMES_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >"$2.log" 2>&1 &&
    cmake --build "$2" -j "$(nproc)" --target sieve_bench >>"$2.log" 2>&1 || { cat "$2.log"; exit 1; }
}

build_bench "$root" "$builds/bench-native"
ours="$builds/bench-native/bench/native/sieve_bench"
if [ "${1:-}" != "--against" ]; then
    exec "$ours" "$@"
fi

commit=$2
old="$builds/bench-against"
rm -rf "$old.src"
git -C "$root" worktree add -f --detach "$old.src" "$commit" >/dev/null
trap 'git -C "$root" worktree remove --force "$old.src"' EXIT
build_bench "$old.src" "$old"
for run in 1 2 3; do
    echo "== run $run: $commit"
    "$old/bench/native/sieve_bench"
    echo "== run $run: this tree, sizes forced to 32 KiB and 256 KiB"
    "$ours" --small 32768 --largest 262144
done
