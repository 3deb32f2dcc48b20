#!/usr/bin/env bash
# The long checks, too slow for the test command; they run after it (which
# builds both trees and runs every quick check):
# - each fuzz target for five minutes;
# - random limits up to 10^9 against the reference sieve, the whole job at
#   10^10 under Wine, and the measured largest limit whose bitmap maps;
# - the disk-full cases at the limit 10^8;
# - 200 Start and Stop cycles with random delays against one program;
# - the faults of scripts/mutants.tsv, each put into a copy of the tree
#   (scripts/mutants.sh), which the tests must catch.
# Two to three hours in all. Exits non-zero when anything fails.
# Run as root, the checks run as the test command's ordinary account, with
# the fault places made for it by root (see scripts/test.sh).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}"
status=0

"$root/scripts/test.sh" || status=1

source "$root/scripts/tester-account.sh"
fault_places="$build/windows/tests/faults/fault-places"
if [ "$(id -u)" = 0 ]; then
    make_tester_account
    tester_reaches "$root" "$build" ||
        { echo "long checks: $tester cannot reach $root; run them from a checkout it can read" >&2; exit 1; }
    trap 'TWINPRIMES_FAULT_PLACES_READY=0 bash "$root/tests/faults/release-fault-disks.sh" "$fault_places" || true' EXIT
    hand_build_to_tester "$build"
    TWINPRIMES_FAULT_OWNER="$tester" bash "$root/tests/faults/make-fault-disks.sh" \
        "$fault_places" >/dev/null
    export TWINPRIMES_FAULT_PLACES_READY=1
fi

echo "== long: fuzzing, five minutes per target"
as_tester "$root/scripts/fuzz.sh" 300 || status=1

as_tester bash "$root/tests/scale/run-long.sh" "$build" || status=1

echo "== long: disks that fill up, at the limit 10^8"
as_tester "$root/scripts/wine-session.sh" "$build/windows" --own-display \
    env TWINPRIMES_FAULT_LIMIT=100000000 \
    ctest --test-dir "$build/windows" --output-on-failure -R DiskFull || status=1

echo "== long: 200 Start and Stop cycles"
as_tester "$root/scripts/wine-session.sh" "$build/windows" --own-display \
    env TWINPRIMES_CYCLES=200 \
    ctest --test-dir "$build/windows" --output-on-failure -V -R 'LoadTest\.StartStopCyclesWithRandomPauses' || status=1
echo "== long: faults put into a copy of the tree, one at a time"
"$root/scripts/mutants.sh" || status=1
exit $status
