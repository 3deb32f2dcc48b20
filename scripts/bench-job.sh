#!/usr/bin/env bash
# Builds the Windows tree's job benchmark and runs it under Wine: the whole
# job at 10^8 and 10^9 against the floor of its own line writes, with the
# peak memory of the process. Extra arguments are the limits to time.
#   scripts/bench-job.sh [limit ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BENCH_BUILD:-$root/build/windows-bench}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target job_benchmark >/dev/null
"$root/scripts/wine-session.sh" "$build" --own-display \
    wine "$build/bench/wine/job_benchmark.exe" "$@"
