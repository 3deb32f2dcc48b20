#!/usr/bin/env bash
# Runs each libFuzzer target of tests/fuzz/ side by side for the seconds
# given (default 10) and prints its executions and rate; a finding fails
# its target (tests/fuzz/README.md). scripts/fuzz.sh [seconds per target]
# The native tree's g++ has no libFuzzer: the preset fuzz builds with clang.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
cd "$root"

scripts/setup.sh
build_preset fuzz
# The seconds go into the tree's cache, where its tests take them.
cmake --preset fuzz -DFUZZ_SECONDS="${1:-10}" >/dev/null
status=0
ctest --preset fuzz || status=1
awk '/^[0-9]+\/[0-9]+ Testing: fuzz\./ { target = substr($3, 6) }
     /^stat::number_of_executed_units:/ { runs = $2 }
     /^stat::average_exec_per_sec:/ { printf "%-14s %12s executions %9s/s\n", target, runs, $2 }' \
    build/fuzz/Testing/Temporary/LastTest.log
exit $status
