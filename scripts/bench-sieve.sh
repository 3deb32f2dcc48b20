#!/usr/bin/env bash
# Builds the native tree in Release with -O2, as the program is compiled, in
# build/bench-native (or under $TWINPRIMES_BUILD), and runs the sieve benchmark.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}/bench-native"
mkdir -p "$(dirname "$build")"

cmake -S "$root" -B "$build" -DTWINPRIMES_WERROR=ON -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS_RELEASE="-O2 -DNDEBUG" >"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
cmake --build "$build" -j "$(nproc)" --target sieve_bench >>"$build.log" 2>&1 || { cat "$build.log"; exit 1; }
"$build/bench/native/sieve_bench" "$@"
