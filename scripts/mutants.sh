#!/usr/bin/env bash
# How many realistic faults the tests catch. Each fault of scripts/mutants.tsv
# (a file, an exact text, its replacement, what a user would see) is put into
# a scratch copy of the tree, one at a time; the tree that builds that file
# is rebuilt (native for the pure core, Windows for the Win32 side, both for
# a file that both build) and that tree's tests are run with a time limit,
# the Windows ones under Wine. Prints a line per fault, caught (by which
# tests) or not, and last `mutants: C caught of T`. Exits non-zero when
# fewer than 95 in 100 are caught or the unchanged copy fails its tests.
#
# Not part of the test command (one to two hours); scripts/long-checks.sh
# runs it. The copy is built once and rebuilt incrementally for each fault;
# the checkout itself is never changed. A fault whose text is no longer in
# its file is listed as stale, one marked equivalent (it cannot change what a
# user sees) as such; neither is counted, nor one that does not build.
# Run as root, the builds and tests run as the test command's ordinary
# account (scripts/tester-account.sh).
#   TWINPRIMES_MUTANT_JOBS   parallel build and test jobs (default: all cores)
#   TWINPRIMES_MUTANT_ONLY   a regular expression: only the faults whose «#N file» matches
#   TWINPRIMES_MUTANT_KEEP   1: keep the scratch copy with its builds and logs
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
table="$root/scripts/mutants.tsv"
jobs="${TWINPRIMES_MUTANT_JOBS:-$(nproc)}"
only="${TWINPRIMES_MUTANT_ONLY:-.}"
test_timeout=60       # seconds for one test
fault_timeout=300     # seconds for one run of a tree's tests (unchanged: under a minute)

source "$root/scripts/tester-account.sh"
if [ "$(id -u)" = 0 ]; then make_tester_account; fi

scratch=$(mktemp -d /tmp/twinprimes-mutants.XXXXXX)
chmod 755 "$scratch"
src="$scratch/src"
build="$scratch/build"
log="$scratch/log"
[ "${TWINPRIMES_MUTANT_KEEP:-0}" = 1 ] || trap 'rm -rf "$scratch"' EXIT

echo "== mutants: copying the tree to $scratch"
mkdir -p "$src" "$build" "$log"
tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$src" -xf -
if [ "$(id -u)" = 0 ]; then chown -R "$tester:$tester" "$scratch"; fi

# Builds one tree of the copy, quietly; false when the build fails.
build_tree() {
    as_tester cmake --build "$build/$1" -j "$jobs" >"$log/$1.build" 2>&1
}

# One run of a tree's tests, its output in file; the extra arguments go to ctest.
run_tests() {
    local tree=$1 output=$2; shift 2
    local runner=()
    [ "$tree" = windows ] && runner=("$src/scripts/wine-session.sh" "$build/windows" --own-display)
    as_tester timeout "$fault_timeout" "${runner[@]}" \
        ctest --test-dir "$build/$tree" -j "$jobs" --timeout "$test_timeout" "$@" \
        >"$output" 2>&1 || true
}

# The tests of a ctest output that failed, timed out or crashed, one line.
failed_tests() {
    { grep -E '\*\*\*(Failed|Timeout|Exception)' "$1" || true; } |
        sed -E 's/^.*Test +#[0-9]+: ([^ ]+).*\*\*\*([A-Za-z]+).*$/\1 (\2)/' | sort -u | tr '\n' ' ' |
        sed 's/ $//'
}

# Runs one tree's tests; prints the tests that failed twice (a second run of
# the failed ones tells a fault from a test that failed once by chance), those
# that hung past their time limit, or that the tests did not end in time;
# nothing when all passed. The first run stops at its first failures; when
# none of them fails again, every test is run, so that a test failing by
# chance cannot hide the ones that catch the fault.
test_tree() {
    local tree=$1 base="$log/$1.tests${number:+.$number}" output="" pass
    for pass in first all; do
        output="$base.$pass"
        if [ "$pass" = first ]; then
            run_tests "$tree" "$output" --stop-on-failure
        else
            run_tests "$tree" "$output"
        fi
        if ! grep -q "tests passed" "$output"; then
            echo "(the $tree tests did not end within $fault_timeout s)"
            return
        fi
        [ -z "$(failed_tests "$output")" ] && return
        if grep -q '\*\*\*Timeout' "$output"; then
            failed_tests "$output"
            return
        fi
        run_tests "$tree" "$output.again" --rerun-failed
        # A second run that did not get to its tests tells nothing: the first counts.
        if ! grep -q "tests passed" "$output.again"; then
            failed_tests "$output"
            return
        fi
        if [ -n "$(failed_tests "$output.again")" ]; then
            failed_tests "$output.again"
            return
        fi
    done
}

echo "== mutants: building both trees once"
for tree in native windows; do
    options=(-DCMAKE_BUILD_TYPE=RelWithDebInfo)
    [ "$tree" = windows ] && options=(-DCMAKE_BUILD_TYPE=Release
        -DCMAKE_TOOLCHAIN_FILE="$src/cmake/toolchain-mingw-i686.cmake")
    as_tester cmake -S "$src" -B "$build/$tree" -DTWINPRIMES_WERROR=ON \
        -DCMAKE_EXPORT_COMPILE_COMMANDS=ON "${options[@]}" >"$log/$tree.configure" 2>&1 ||
        { cat "$log/$tree.configure"; exit 1; }
    build_tree "$tree" || { cat "$log/$tree.build"; exit 1; }
done

# Tests that fail on the unchanged copy would catch every fault: they stop the run.
echo "== mutants: the unchanged copy's tests"
for tree in native windows; do
    failed=$(test_tree "$tree")
    if [ -n "$failed" ]; then
        echo "mutants: the $tree tree fails without any fault: $failed" >&2
        cat "$log/$tree.tests" | tail -40 >&2
        exit 1
    fi
done

# The trees whose build compiles file.
trees_of() {
    local tree found=""
    for tree in native windows; do
        grep -q "\"file\": \"$src/$1\"" "$build/$tree/compile_commands.json" && found="$found $tree"
    done
    echo "$found"
}

# How often text occurs in file.
occurrences() {
    OLD="$2" perl -0ne 'BEGIN { $o = $ENV{OLD} } $c++ while /\Q$o\E/g; END { print $c + 0 }' "$1"
}

caught=0 counted=0 number=0
not_caught=() stale=() unbuilt=()
while IFS=$'\t' read -r file text replacement seen; do
    case "$file" in ''|'#'*) continue ;; esac
    number=$((number + 1))
    [[ "#$number $file" =~ $only ]] || continue
    label="#$number $file: $seen"
    target="$src/$file"
    if [[ "$seen" == equivalent:* ]]; then
        echo "equivalent  $label"
        continue
    fi
    if [ ! -f "$target" ] || [ "$(occurrences "$target" "$text")" != 1 ]; then
        echo "stale       $label (its text is not found once)"
        stale+=("$label")
        continue
    fi
    cp -p "$target" "$scratch/original"
    OLD="$text" NEW="$replacement" perl -0pi -e \
        'BEGIN { $o = $ENV{OLD}; $n = $ENV{NEW} } s/\Q$o\E/$n/' "$target"
    by="" built=1
    for tree in $(trees_of "$file"); do
        if ! build_tree "$tree"; then built=0; break; fi
        failed=$(test_tree "$tree")
        [ -n "$failed" ] && by="$by $tree: $failed;"
    done
    # Back to the unchanged text, with a new time, so that the next build
    # compiles it again.
    cat "$scratch/original" >"$target"
    touch "$target"
    if [ "$built" = 0 ]; then
        echo "unbuilt     $label (does not build; see $file)"
        unbuilt+=("$label")
        continue
    fi
    counted=$((counted + 1))
    if [ -n "$by" ]; then
        caught=$((caught + 1))
        echo "caught      $label — by${by%;}"
    else
        echo "NOT CAUGHT  $label"
        not_caught+=("$label")
    fi
done <"$table"

# The copy's trees are left as they were built without faults.
for tree in native windows; do build_tree "$tree" || true; done

for label in "${not_caught[@]}"; do echo "not caught: $label"; done
for label in "${stale[@]}"; do echo "stale (not counted): $label"; done
for label in "${unbuilt[@]}"; do echo "does not build (not counted): $label"; done
echo "mutants: $caught caught of $counted"
[ "$counted" -gt 0 ] && [ $((caught * 100)) -ge $((counted * 95)) ]
