#!/usr/bin/env bash
# The long part of the scale checks, for the long-check script: a few hundred
# random limits up to 10^9 against the reference sieve (native, about a
# minute), the whole job at 10^10 under Wine (about two minutes), and the
# measured largest limit whose backing file maps (about a minute, printed),
# and a job 32 MiB below it against the reference sieve (several minutes).
#   tests/scale/run-long.sh [BUILD_ROOT]   (default: build; both trees built)
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
build=$(cd "${1:-$root/build}" && pwd)
status=0

echo "== scale: random limits up to 10^9 against the reference sieve"
TWINPRIMES_LONG=1 ctest --test-dir "$build/native" --output-on-failure \
    -R '^RandomLimits\.upToOneBillion$' || status=1

echo "== scale: the job at 10^10 under Wine"
TWINPRIMES_LONG=1 "$root/scripts/wine-session.sh" "$build/windows" --own-display \
    ctest --test-dir "$build/windows" --output-on-failure \
          -R '^LargeLimitJob\.tenToTheTenEndsWithItsKnownReport$' || status=1

echo "== scale: the largest limit whose backing file maps"
probe=$("$root/scripts/wine-session.sh" "$build/windows" --own-display \
    wine "$build/windows/tests/scale/mappable_limit_probe.exe") || status=1
echo "$probe"

# The job whose bitmap is 32 MiB below the room the probe found in a process
# like the test's, checked against the reference sieve's figures (several GB
# of disk for the report, minutes of work).
echo "== scale: the job 32 MiB below the room, against the reference sieve"
edge=$(sed -n 's/^this process: largest limit that maps \([0-9]*\).*/\1/p' <<<"$probe")
if [ -z "$edge" ]; then
    echo "run-long: the probe gave no largest limit" >&2
    exit 1
fi
# 34 MiB below it: the test's own process has a little less room than the probe's.
limit=$((edge - 30 * (34 << 20)))
count=$(primesieve "$limit" -c2 -q)
last=$(primesieve "$((limit - 1000000))" "$limit" -p2 | tail -1 | tr -d '(),')
# Run directly: it outlasts the time that ctest gives each test.
TWINPRIMES_EDGE_JOB="$limit $count $last" "$root/scripts/wine-session.sh" "$build/windows" --own-display \
    wine "$build/windows/tests/scale/scale_large_limit_tests.exe" \
         --gtest_filter='LargeLimitJob.nearTheRoomsEdgeEndsWithTheReferenceFigures' || status=1
exit $status
