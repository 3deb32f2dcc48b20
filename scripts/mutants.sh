#!/usr/bin/env bash
# How many realistic faults the tests catch. Each fault of scripts/mutants.tsv
# (a file, an exact text, its replacement, what a user would see) is put into
# a copy of the tree, one at a time, and the trees whose build reads that
# file are rebuilt and their tests run, native first, until one tree catches
# it. What a tree's build reads, it records: a source or a header is named by
# the compiler's dependency file of an object (then all the tree's tests
# run); a CMake file, the resource script, a script that a build rule or a
# test runs, by CMake's lists (its inputs, the build rules, the tests'
# commands; then the tests of what the tree ships run first, the rest after
# them). A fault in a file that no tree reads is "unreached". Prints a line
# per fault with its time and the tests that caught it, and last `mutants: C
# caught of T`; fails when fewer than 95 in 100 are caught or the unchanged
# copy fails its tests. Stale faults (text not found once), equivalent ones
# (no change a user could see), unreached ones and those that do not build
# are not counted.
#   TWINPRIMES_MUTANT_JOBS    parallel build and test jobs (default: all cores)
#   TWINPRIMES_MUTANT_ONLY    a regular expression: only the faults whose «#N file» matches
#   TWINPRIMES_MUTANT_KEEP    1: keep the copy with its builds and logs
#   TWINPRIMES_MUTANT_KINDS   the kinds of Windows prefix the Windows tests run
#                             in, in turn until one catches the fault (default
#                             win32; "win32 win64" for both, at twice the cost)
#   TWINPRIMES_MUTANT_SHARDS  N: N shards at once, each in a copy of its own
#                             with its own builds, Wine sessions and fault
#                             places, fault number k in shard k mod N; each uses
#                             TWINPRIMES_MUTANT_JOBS jobs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
jobs="${TWINPRIMES_MUTANT_JOBS:-$(nproc)}"
only="${TWINPRIMES_MUTANT_ONLY:-.}"
shards="${TWINPRIMES_MUTANT_SHARDS:-1}"
read -r -a windows_kinds <<<"${TWINPRIMES_MUTANT_KINDS:-win32}"
# Set in a shard's environment: the shard's number, 0 to shards - 1.
shard="${TWINPRIMES_MUTANT_SHARD:-}"
# A test's own time limit is its kind's (cmake/project-targets.cmake), so a
# hanging fault costs under a minute; a whole tree's run gets this many seconds.
fault_timeout=300

# The lines of the faults, by their kind, as every run prints them.
fault_line='^(caught|NOT CAUGHT|stale|unbuilt|equivalent|unreached) +#[0-9]+ '

# Runs the shards at once and merges their fault lines in table order; each
# shard's other lines (its copy, its failures) come first, marked with it.
run_shards() {
    local out status=0 merged caught counted
    out=$(mktemp -d)
    for ((i = 0; i < shards; i++)); do
        TWINPRIMES_MUTANT_SHARD=$i bash "$0" >"$out/$i" 2>&1 &
    done
    wait
    for ((i = 0; i < shards; i++)); do
        grep -Ev "$fault_line|^mutants: [0-9]+ caught of" "$out/$i" | sed "s/^/[shard $i] /" || true
        if ! grep -Eq '^mutants: [0-9]+ caught of' "$out/$i"; then
            echo "mutants: shard $i did not finish" >&2
            status=1
        fi
    done
    merged=$(cat "$out"/* | grep -E "$fault_line" | sed -E 's/^[^#]*#([0-9]+) /\1\t&/' |
             sort -n -s -k1,1 | cut -f2-) || true
    rm -rf "$out"
    [ -z "$merged" ] || printf '%s\n' "$merged"
    caught=$(grep -c '^caught ' <<<"$merged" || true)
    counted=$(grep -Ec '^(caught|NOT CAUGHT) ' <<<"$merged" || true)
    echo "mutants: $caught caught of $counted"
    [ "$status" = 0 ] && [ "$counted" -gt 0 ] && [ $((caught * 100)) -ge $((counted * 95)) ]
}
if [ "$shards" -gt 1 ] && [ -z "$shard" ]; then
    run_shards
    exit
fi

use_copy
start_session
if [ "${TWINPRIMES_MUTANT_KEEP:-0}" = 1 ]; then copy=""; fi
log=$root/build/mutants
mkdir -p "$log"

# Rebuilds a tree of the copy as its owner, quietly; false when it fails.
rebuild() {
    as_tester cmake --build --preset "$1" -j "$jobs" >"$log/$1.build" 2>&1
}

# Runs one tree's tests as the account (the Windows ones in a Wine session
# of the kind in kind) with ctest's further arguments, into output; false
# when they did not end within fault_timeout.
run_tests() {
    local tree=$1 output=$2 runner=()
    shift 2
    [ "$tree" = windows-cross ] && runner=(scripts/wine-session.sh build/windows "$kind" --own-display)
    as_tester timeout "$fault_timeout" "${runner[@]}" \
        ctest --preset "$tree" -j "$jobs" "$@" >"$output" 2>&1 || true
    grep -Eq "tests passed|No tests were found" "$output"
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

# Runs one tree's tests (ctest's further arguments choose among them);
# prints the tests that failed, or that they did not end in time; nothing
# when all passed. The run stops at its first failure.
# A test cut off at its time limit counts at once: each limit is several
# times the slowest correct run on a loaded two-core machine, so a hanging
# fault costs one limit, under a minute, not two. A test that failed
# otherwise is run once more, and only one that fails twice counts: a test
# failing once by chance (or a random test whose new seed misses the fault)
# cannot catch the fault. When none of the failures came again, the tests
# that the early stop left out have not run: the tree's tests run once more
# without stopping, under the same rule. The test command reruns nothing.
test_tree() {
    local tree=$1 output="$log/$1.$kind.tests${number:+.$number}" all timed_out failed pass stop
    shift
    for pass in "" .whole; do
        stop=(--stop-on-failure)
        [ -z "$pass" ] || stop=()
        if ! run_tests "$tree" "$output$pass" "${stop[@]}" "$@"; then
            echo "(the $tree tests did not end within $fault_timeout s)"
            return
        fi
        all=$(failed_tests "$output$pass")
        timed_out=$(grep ' (Timeout)$' <<<"$all" || true)
        failed=$(grep -v ' (Timeout)$' <<<"$all" || true)
        if [ -n "$failed" ]; then
            if ! run_tests "$tree" "$output$pass.again" -R "$(only_these <<<"$failed")"; then
                echo "(the $tree tests run again did not end within $fault_timeout s)"
                return
            fi
            failed=$(failed_tests "$output$pass.again")
        fi
        if [ -z "$all" ] || [ -n "$timed_out$failed" ]; then break; fi
    done
    printf '%s\n' "$timed_out" "$failed" | grep . | tr '\n' ' ' | sed 's/ $//' || true
}

build_trees

# The runs of a tree: the native tree's one, the Windows tree's one per kind.
kinds_of() {
    if [ "$1" = windows-cross ]; then printf '%s\n' "${windows_kinds[@]}"; else echo native; fi
}
echo "== mutants: the Windows tests run in $(for k in "${windows_kinds[@]}"; do describe_kind "$k"; done |
                                            paste -sd'|' | sed 's/|/, then in /g')"

# Tests that fail on the unchanged copy would catch every fault: they stop the run.
echo "== mutants: the unchanged copy's tests"
for tree in native windows-cross; do
    for kind in $(kinds_of "$tree"); do
        failed=$(test_tree "$tree")
        if [ -n "$failed" ]; then
            echo "mutants: the $tree tree ($kind) fails without any fault: $failed" >&2
            tail -40 "$log/$tree.$kind.tests" >&2
            exit 1
        fi
    done
done

# What each tree's build records of the files it reads: the compiler's
# dependency file beside each object (*.d), and CMake's lists: its own
# inputs (CMakeFiles/Makefile.cmake), the build rules' sources and commands
# (build.make, depend.make) and the tests' commands (CTestTestfile.cmake).
folder_of() {
    case $1 in native) echo build/native ;; windows-cross) echo build/windows ;; esac
}

# The file whose run runs file, for the one file that the build runs
# without naming it.
run_by() {
    case $1 in
        package/make_zip.py) echo package/make_archives.cmake ;;
        *) echo "$1" ;;
    esac
}

# The trees whose build reads file, a line each: the tree and "object" when
# an object depends on it (a source or a header), or "input" when the build
# reads it otherwise.
trees_of() {
    local tree folder
    for tree in native windows-cross; do
        folder=$(folder_of "$tree")
        if grep -rqsF --include='*.d' "$root/$1" "$folder"; then
            echo "$tree object"
        elif grep -rqsF --include=Makefile.cmake --include=build.make --include=depend.make \
                  --include=CTestTestfile.cmake "$root/$(run_by "$1")" "$folder"; then
            echo "$tree input"
        fi
    done
}

# The tests of what a tree makes for its users from more than its objects:
# the ZIP unpacked, its program as Windows loads it, the icon. A fault in a
# file that no object depends on shows there most often: they run first.
shipped='^(package|icon)\.'

# Runs the tests of a tree that reads file as how says: all of them for an
# object's file; for another input, the shipped ones, then the others.
test_reader() {
    local failed kind
    for kind in $(kinds_of "$1"); do
        if [ "$2" = object ]; then
            failed=$(test_tree "$1")
        else
            failed=$(test_tree "$1" -R "$shipped")
            if [ -z "$failed" ]; then failed=$(test_tree "$1" -E "$shipped"); fi
        fi
        if [ -n "$failed" ]; then
            [ "$kind" = native ] || failed="($kind) $failed"
            echo "$failed"
            return
        fi
    done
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
    [ -z "$shard" ] || [ $((number % shards)) = "$shard" ] || continue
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
    readers=$(trees_of "$file")
    if [ -z "$readers" ]; then
        echo "unreached   $label (no tree's build or tests read it)"
        continue
    fi
    cp -p "$target" "$log/original"
    OLD="$text" NEW="$replacement" perl -0pi -e \
        'BEGIN { $o = $ENV{OLD}; $n = $ENV{NEW} } s/\Q$o\E/$n/' "$target"
    # The trees in turn, native first, until one catches the fault: a fault
    # of the pure core caught natively costs no Windows build and run, and a
    # hanging one only its native limit.
    by="" built=1 began=$SECONDS native_built=0
    while read -r tree how <&3; do
        [ "$tree" = native ] && native_built=1
        if ! rebuild "$tree"; then built=0; break; fi
        failed=$(test_reader "$tree" "$how")
        if [ -n "$failed" ]; then by=" $tree: $failed"; break; fi
    done 3<<<"$readers"
    # Back to the unchanged text, with a new time, so that the next build
    # compiles it again. The Windows tree's tests run a native program too
    # (the cache probe they compare with), so a native tree built with the
    # fault is built again at once, before a later fault runs those tests.
    cat "$log/original" >"$target"
    touch "$target"
    if [ "$native_built" = 1 ]; then rebuild native || true; fi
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
