#!/usr/bin/env bash
# How many realistic faults the tests catch. Each fault of scripts/mutants.tsv
# (a file, an exact text, its replacement, what a user would see) is put into
# a copy of the tree, one at a time, and the trees that build that file are
# rebuilt and their tests run. Prints a line per fault and last `mutants: C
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

# Runs one tree's tests with a time limit; prints the tests that failed, or
# that they did not end in time; nothing when all passed. A test that fails
# is run once more, and only one that fails twice counts: a test failing once
# by chance neither hides the fault nor catches it: the rerun only narrows
# what counts as caught, and the test command itself reruns nothing. The run stops at the
# first test that fails twice.
test_tree() {
    local output="$log/$1.tests${number:+.$number}" runner=()
    [ "$1" = windows-cross ] && runner=(scripts/wine-session.sh build/windows --own-display)
    as_tester timeout "$fault_timeout" "${runner[@]}" \
        ctest --preset "$1" -j "$jobs" --repeat until-pass:2 --stop-on-failure >"$output" 2>&1 || true
    if ! grep -q "tests passed" "$output"; then
        echo "(the $1 tests did not end within $fault_timeout s)"
        return
    fi
    sed -n '/^The following tests FAILED:/,$ s/^\t *[0-9]* - \([^ ]*\).*(\(.*\))$/\1 (\2)/p' "$output" |
        tr '\n' ' ' | sed 's/ $//'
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
    by="" built=1
    for tree in $(trees_of "$file"); do
        if ! rebuild "$tree"; then built=0; break; fi
        failed=$(test_tree "$tree")
        [ -n "$failed" ] && by="$by $tree: $failed;"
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
        echo "caught      $label — by${by%;}"
    else
        echo "NOT CAUGHT  $label"
    fi
done <scripts/mutants.tsv


echo "mutants: $caught caught of $counted"
[ "$counted" -gt 0 ] && [ $((caught * 100)) -ge $((counted * 95)) ]
