#!/usr/bin/env bash
# The long part of the scale checks, for the long-check script: a few hundred
# random limits up to 10^9 against the reference sieve (native, about a
# minute), the whole job at 10^10 under Wine (about two minutes), and the
# measured largest limit whose backing file maps (about a minute, printed).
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
"$root/scripts/wine-session.sh" "$build/windows" --own-display \
    wine "$build/windows/tests/scale/mappable_limit_probe.exe" || status=1
exit $status
