#!/usr/bin/env bash
# The long checks, too slow for the test command; they run after it (which
# builds both trees and runs every quick check):
# - each fuzz target for five minutes;
# - random limits up to 10^9 against the reference sieve, the whole job at
#   10^10 under Wine, and the measured largest limit whose bitmap maps;
# - the disk-full cases at the limit 10^8;
# - 200 Start and Stop cycles with random delays against one program.
# About a quarter of an hour in all. Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}"
status=0

"$root/scripts/test.sh" || status=1

echo "== long: fuzzing, five minutes per target"
"$root/scripts/fuzz.sh" 300 || status=1

bash "$root/tests/scale/run-long.sh" "$build" || status=1

echo "== long: disks that fill up, at the limit 10^8"
"$root/scripts/wine-session.sh" "$build/windows" --own-display \
    env TWINPRIMES_FAULT_LIMIT=100000000 \
    ctest --test-dir "$build/windows" --output-on-failure -R DiskFull || status=1

echo "== long: 200 Start and Stop cycles"
"$root/scripts/wine-session.sh" "$build/windows" --own-display \
    env TWINPRIMES_CYCLES=200 \
    ctest --test-dir "$build/windows" --output-on-failure -V -R 'LoadTest\.StartStopCyclesWithRandomPauses' || status=1
exit $status
