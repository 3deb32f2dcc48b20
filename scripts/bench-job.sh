#!/usr/bin/env bash
# Builds the Windows tree's job benchmarks and runs them under Wine, each
# against the floor of the job's own line writes:
#  - engine-level: the job's worker started as Start starts it, best of three,
#    with the peak memory of the process;
#  - through the dialog: the real twinprimes.exe started, the limit typed,
#    Start pressed and the seconds of its result box taken, the floor timed
#    right after each job, PAIRS alternated pairs (default 11), the median of
#    the per-pair ratios and their spread;
#  - the longest wait for Stop: the sieve's longest batch on a fresh backing
#    file, mapped as the job maps it, against the time to touch its pages
#    (default 10^8, 10^9 and 10^10).
# Extra arguments are the limits to time (default 10^8 and 10^9 for the job).
#   scripts/bench-job.sh [--pairs PAIRS] [limit ...]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BENCH_BUILD:-$root/build/windows-bench}"
pairs=11
if [ "${1:-}" = "--pairs" ]; then pairs=$2; shift 2; fi

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build "$build" -j "$(nproc)" --target job_benchmark dialog_benchmark stop_wait_benchmark >/dev/null
load_average() { cut -d' ' -f1-3 /proc/loadavg; }
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(load_average)"
"$root/scripts/wine-session.sh" "$build" --own-display \
    wine "$build/bench/wine/job_benchmark.exe" "$@"
"$root/scripts/wine-session.sh" "$build" --own-display \
    wine "$build/bench/wine/dialog_benchmark.exe" --pairs "$pairs" "$@"
"$root/scripts/wine-session.sh" "$build" --own-display \
    wine "$build/bench/wine/stop_wait_benchmark.exe" "$@"
echo "load average afterwards $(load_average)"
