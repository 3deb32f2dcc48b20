#!/usr/bin/env bash
# Builds the job benchmarks of bench/wine/ in Windows trees apart from the
# tests' (presets windows-bench, 32-bit, and windows64-bench, 64-bit) and
# runs them for each program in turn, each benchmark in a Wine session of its
# own:
#   scripts/bench-job.sh [--programs 32|64|both] [--kind KIND] [--pairs PAIRS]
#                        [--rounds ROUNDS] [--details] [limit ...]
# PROGRAMS: which builds are measured (default both, the 32-bit one first);
# the 64-bit program runs in a 64-bit prefix, the 32-bit one in a prefix of
# KIND: win32 (default) or win64, where it runs under WoW64. For each program:
# the job against its floor, engine-level, step by step (ROUNDS rounds,
# default 5, then PAIRS whole jobs between floors: the whole job against the
# floor plus the steps it must take besides its requests) and through the
# dialog (PAIRS jobs, default 15, each followed by its floor; each job
# against the floors beside it, and against them plus the steps' medians),
# and the longest wait for Stop at 10^8, 10^9 and 10^10. --details adds the
# floor's ways (ROUNDS rounds, default 7). Limits, if given, are the job
# benchmarks'; the Stop wait keeps its own. About 15 minutes a program with
# the defaults on the CPU of bench/README.md's figures of 2027-01-05, 4 more
# with --details.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
cd "$root"
usage="usage: scripts/bench-job.sh [--programs 32|64|both] [--kind win32|win64] [--pairs N] [--rounds N] [--details] [limit ...]"
programs=both
kind=win32
pairs=15
rounds=()
details=0
while [ $# -gt 0 ]; do
    case "$1" in
        --programs) programs=$2; shift 2 ;;
        --kind) kind=$2; shift 2 ;;
        --pairs) pairs=$2; shift 2 ;;
        --rounds) rounds=(--rounds "$2"); shift 2 ;;
        --details) details=1; shift ;;
        --*) echo "$usage" >&2; exit 2 ;;
        *) break ;;
    esac
done
case "$programs" in
    32) widths=(32) ;;
    64) widths=(64) ;;
    both) widths=(32 64) ;;
    *) echo "$usage" >&2; exit 2 ;;
esac
case "$kind" in win32 | win64) ;; *) echo "$usage" >&2; exit 2 ;; esac

# The tree, the build preset and the prefix's kind of each program.
preset_of() { [ "$1" = 32 ] && echo windows-bench || echo windows64-bench; }
tree_of() { echo "build/$(preset_of "$1")"; }
kind_of() { [ "$1" = 32 ] && echo "$kind" || echo win64; }
prefix_name() {
    case $1 in
        win32) echo "a 32-bit prefix (win32)" ;;
        win64) echo "a 64-bit prefix (win64)" ;;
    esac
}

scripts/setup.sh
for width in "${widths[@]}"; do build_preset "$(preset_of "$width")"; done
# The load beside the figures: the load average, and the machine's dirty
# file pages, since near the kernel's dirty limit (vm.dirty_ratio) every
# write to a page of ~data.tmp waits for the disk, and so does a Stop.
load_average() {
    echo "$(cut -d' ' -f1-3 /proc/loadavg), dirty pages $(awk '/^Dirty:/ { print int($2 / 1024) }' /proc/meminfo) MB"
}
echo "$(date -u '+%Y-%m-%d %H:%M UTC'), $(nproc) cores, load average $(load_average)"

# One program's benchmarks, under a heading that names it and its prefix.
bench_program() {
    local width=$1 build kind_here
    build=$(tree_of "$width")
    kind_here=$(kind_of "$width")
    echo
    echo "== the $width-bit program ($build) in $(prefix_name "$kind_here"), load average $(load_average)"
    run() { scripts/wine-session.sh "$build" "$kind_here" --own-display wine "$build/bench/wine/$1.exe" "${@:2}"; }
    scripts/wine-session.sh "$build" "$kind_here" --own-display scripts/machine-facts.sh
    run job_benchmark "${@:2}"
    if [ "$details" = 1 ]; then run floor_ways_benchmark "${rounds[@]}" "${@:2}"; fi
    # The steps' medians go on to the dialog benchmark, which sets each job
    # against its floor plus them.
    local steps_log step_args=()
    steps_log=$(mktemp)
    run job_steps_benchmark "${rounds[@]}" --pairs "$pairs" "${@:2}" | tee "$steps_log"
    while read -r step_limit step_ms; do step_args+=(--steps "$step_limit:$step_ms"); done \
        < <(sed -n 's/^steps at \([0-9]*\): \([0-9.]*\) ms.*/\1 \2/p' "$steps_log")
    rm -f "$steps_log"
    run dialog_benchmark --pairs "$pairs" "${step_args[@]}" "${@:2}"
    run stop_wait_benchmark
}
for width in "${widths[@]}"; do bench_program "$width" "$@"; done
echo "load average afterwards $(load_average)"
