#!/usr/bin/env bash
# Builds the job benchmarks of bench/wine/ in a Windows tree apart from the
# tests' (preset windows-bench) and runs each in a Wine session of its own:
#   scripts/bench-job.sh [--pairs PAIRS] [limit ...]
# PAIRS: the dialog's alternated pairs (default 11); without limits, each
# benchmark takes its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
cd "$root"
build=build/windows-bench
pairs=11
if [ "${1:-}" = "--pairs" ]; then pairs=$2; shift 2; fi

scripts/setup.sh
build_preset windows-bench
load_average() { cut -d' ' -f1-3 /proc/loadavg; }
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(load_average)"
scripts/wine-session.sh "$build" --own-display wine "$build/bench/wine/job_benchmark.exe" "$@"
scripts/wine-session.sh "$build" --own-display \
    wine "$build/bench/wine/dialog_benchmark.exe" --pairs "$pairs" "$@"
scripts/wine-session.sh "$build" --own-display wine "$build/bench/wine/stop_wait_benchmark.exe" "$@"
echo "load average afterwards $(load_average)"
