#!/usr/bin/env bash
# How many realistic faults the tests catch. Each fault of scripts/mutants.tsv
# (a file, an exact text, its replacement, what a user would see) is put into
# a copy of the tree, one at a time, and the trees that build that file are
# rebuilt and their tests run until one tree catches it. Prints a line per
# fault with its time and the tests that caught it, and last `mutants: C
# caught of T`; fails when fewer than 95 in 100 are caught or the unchanged
# copy fails its tests. Stale faults (text not found once), equivalent ones
# (no change a user could see) and those that do not build are not counted.
#   TWINPRIMES_MUTANT_JOBS   parallel build and test jobs (default: all cores)
#   TWINPRIMES_MUTANT_ONLY   a regular expression: only the faults whose «#N file» matches
#   TWINPRIMES_MUTANT_KEEP   1: keep the copy with its builds and logs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
jobs="${TWINPRIMES_MUTANT_JOBS:-$(nproc)}"
only="${TWINPRIMES_MUTANT_ONLY:-.}"
# A test's own time limit is its kind's (cmake/project-targets.cmake), so a
# hanging fault costs under a minute; a whole tree's run gets this many seconds.
fault_timeout=300

use_copy
start_session
if [ "${TWINPRIMES_MUTANT_KEEP:-0}" = 1 ]; then copy=""; fi
log=$root/build/mutants
mkdir -p "$log"

# Rebuilds a tree of the copy as its owner, quietly; false when it fails.
rebuild() {
    as_tester cmake --build --preset "$1" -j "$jobs" >"$log/$1.build" 2>&1
}

# Runs one tree's tests as the account (the Windows ones in a Wine session)
# with ctest's further arguments, into output; false when they did not end
# within fault_timeout.
run_tests() {
    local tree=$1 output=$2 runner=()
    shift 2
    [ "$tree" = windows-cross ] && runner=(scripts/wine-session.sh build/windows --own-display)
    as_tester timeout "$fault_timeout" "${runner[@]}" \
        ctest --preset "$tree" -j "$jobs" "$@" >"$output" 2>&1 || true
    grep -q "tests passed" "$output"
}

# The tests that failed in ctest's output, a line each: «name (how)».
failed_tests() {
    sed -n '/^The following tests FAILED:/,$ s/^\t *[0-9]* - \([^ ]*\).*(\(.*\))$/\1 (\2)/p' "$1"
}

# A ctest regular expression that matches exactly the named tests (a
# parameterized test's ctest name goes on after a blank: «  # GetParam() = …»).
only_these() {
    sed 's/ (.*)$//; s/[][\.*+?^$()|]/\\&/g' | paste -sd'|' | sed 's/^/^(/; s/$/)( |$)/'
}

# Runs one tree's tests; prints the tests that failed, or that they did not
# end in time; nothing when all passed. The run stops at its first failure.
# A test cut off at its time limit counts at once: each limit is several
# times the slowest correct run on a loaded two-core machine, so a hanging
# fault costs one limit, under a minute, not two. A test that failed
# otherwise is run once more, and only one that fails twice counts: a test
# failing once by chance cannot catch the fault. The rerun only narrows what
# counts as caught (a chance failure that stopped the run early leaves the
# fault "NOT CAUGHT", to be looked into); the test command reruns nothing.
test_tree() {
    local output="$log/$1.tests${number:+.$number}" all timed_out failed
    if ! run_tests "$1" "$output" --stop-on-failure; then
        echo "(the $1 tests did not end within $fault_timeout s)"
        return
    fi
    all=$(failed_tests "$output")
    timed_out=$(grep ' (Timeout)$' <<<"$all" || true)
    failed=$(grep -v ' (Timeout)$' <<<"$all" || true)
    if [ -n "$failed" ]; then
        if ! run_tests "$1" "$output.again" -R "$(only_these <<<"$failed")"; then
            echo "(the $1 tests run again did not end within $fault_timeout s)"
            return
        fi
        failed=$(failed_tests "$output.again")
    fi
    printf '%s\n' "$timed_out" "$failed" | grep . | tr '\n' ' ' | sed 's/ $//' || true
}

build_trees

# Tests that fail on the unchanged copy would catch every fault: they stop the run.
echo "== mutants: the unchanged copy's tests"
for tree in native windows-cross; do
    failed=$(test_tree "$tree")
    if [ -n "$failed" ]; then
        echo "mutants: the $tree tree fails without any fault: $failed" >&2
        tail -40 "$log/$tree.tests" >&2
        exit 1
    fi
done

# The trees whose build depends on file, a source or a header: those with an
# object whose dependency file (the compiler's, beside each object) names it.
trees_of() {
    grep -rqsF --include='*.d' "$root/$1" build/native && echo native
    grep -rqsF --include='*.d' "$root/$1" build/windows && echo windows-cross
    return 0
}

# How often text occurs in file.
occurrences() {
    OLD="$2" perl -0ne 'BEGIN { $o = $ENV{OLD} } $c++ while /\Q$o\E/g; END { print $c + 0 }' "$1"
}

caught=0 counted=0 number=0
while IFS=$'\t' read -r file text replacement seen; do
    case "$file" in ''|'#'*) continue ;; esac
    number=$((number + 1))
    [[ "#$number $file" =~ $only ]] || continue
    label="#$number $file: $seen"
    target="$root/$file"
    if [[ "$seen" == equivalent:* ]]; then
        echo "equivalent  $label"
        continue
    fi
    if [ ! -f "$target" ] || [ "$(occurrences "$target" "$text")" != 1 ]; then
        echo "stale       $label (its text is not found once)"
        continue
    fi
    cp -p "$target" "$log/original"
    OLD="$text" NEW="$replacement" perl -0pi -e \
        'BEGIN { $o = $ENV{OLD}; $n = $ENV{NEW} } s/\Q$o\E/$n/' "$target"
    # The trees in turn, native first, until one catches the fault: a fault
    # of the pure core caught natively costs no Windows build and run, and a
    # hanging one only its native limit.
    by="" built=1 began=$SECONDS
    for tree in $(trees_of "$file"); do
        if ! rebuild "$tree"; then built=0; break; fi
        failed=$(test_tree "$tree")
        if [ -n "$failed" ]; then by=" $tree: $failed"; break; fi
    done
    # Back to the unchanged text, with a new time, so that the next build
    # compiles it again.
    cat "$log/original" >"$target"
    touch "$target"
    if [ "$built" = 0 ]; then
        echo "unbuilt     $label (does not build; see $file)"
        continue
    fi
    counted=$((counted + 1))
    if [ -n "$by" ]; then
        caught=$((caught + 1))
        echo "caught      $label — in $((SECONDS - began)) s by$by"
    else
        echo "NOT CAUGHT  $label — in $((SECONDS - began)) s"
    fi
done <scripts/mutants.tsv


echo "mutants: $caught caught of $counted"
[ "$counted" -gt 0 ] && [ $((caught * 100)) -ge $((counted * 95)) ]
