#!/usr/bin/env bash
# Builds both trees and runs every test: the native tree (plain and under
# AddressSanitizer + UndefinedBehaviorSanitizer) and the Windows tree under
# Wine and Xvfb. Exits non-zero when anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}"
jobs=$(nproc)

"$root/scripts/setup.sh"

# The fault tests mount small disks and make files immutable inside the
# Windows tree; their ctest cleanup undoes it, but a run that was killed
# leaves them, and they would stop this run, a removal of the tree and a
# `git clean`. They are undone now and whenever this script ends.
release_fault_places() {
    bash "$root/tests/faults/release-fault-disks.sh" "$build/windows/tests/faults/fault-places"
}
release_fault_places
trap 'release_fault_places || true' EXIT

# Configures and builds one tree; its log is shown only when the build fails.
build_tree() {
    local tree=$1; shift
    mkdir -p "$build"
    if ! { cmake -S "$root" -B "$build/$tree" -DTWINPRIMES_WERROR=ON "$@" &&
           cmake --build "$build/$tree" -j "$jobs"; } >"$build/$tree.log" 2>&1; then
        cat "$build/$tree.log"
        echo "test: the $tree tree failed to build" >&2
        exit 1
    fi
    echo "== $tree tree built"
}

build_tree native -DCMAKE_BUILD_TYPE=RelWithDebInfo
build_tree windows -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake"

status=0
echo "== native tree: plain and sanitized tests"
ctest --test-dir "$build/native" -j "$jobs" --output-on-failure || status=1
echo "== Windows tree: tests under Wine"
# Now and then Wine's loader dies with SIGSEGV while many processes start at
# once, before any test code runs; a test is therefore tried a second time.
"$root/scripts/wine-session.sh" "$build/windows" --own-display \
    ctest --test-dir "$build/windows" -j "$jobs" --output-on-failure \
          --repeat until-pass:2 || status=1
echo "== fuzzing the number conversions briefly (libFuzzer, ASan + UBSan)"
"$root/scripts/fuzz.sh" 8 || status=1
exit $status
