#!/usr/bin/env bash
# Builds the job benchmarks of bench/wine/ in a Windows tree apart from the
# tests' (preset windows-bench) and runs each in a Wine session of its own:
#   scripts/bench-job.sh [--kind KIND] [--pairs PAIRS] [--rounds ROUNDS] [limit ...]
# KIND: the Wine prefix's kind, win32 (default) or win64, where the program
# runs under WoW64; PAIRS: the dialog's alternated pairs (default 11);
# ROUNDS: the rounds of the floor's ways and of the job's steps (defaults 7
# and 5); without limits, each benchmark takes its own. About 25 minutes
# with the defaults.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
cd "$root"
build=build/windows-bench
kind=win32
pairs=11
rounds=()
while [ $# -gt 0 ]; do
    case "$1" in
        --kind) kind=$2; shift 2 ;;
        --pairs) pairs=$2; shift 2 ;;
        --rounds) rounds=(--rounds "$2"); shift 2 ;;
        *) break ;;
    esac
done

scripts/setup.sh
build_preset windows-bench
load_average() { cut -d' ' -f1-3 /proc/loadavg; }
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(load_average)"
scripts/wine-session.sh "$build" "$kind" --own-display scripts/machine-facts.sh
run() { scripts/wine-session.sh "$build" "$kind" --own-display wine "$build/bench/wine/$1.exe" "${@:2}"; }
run job_benchmark "$@"
run floor_ways_benchmark "${rounds[@]}" "$@"
run job_steps_benchmark "${rounds[@]}" "$@"
run dialog_benchmark --pairs "$pairs" "$@"
run stop_wait_benchmark "$@"
echo "load average afterwards $(load_average)"
