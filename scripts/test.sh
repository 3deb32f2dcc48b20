#!/usr/bin/env bash
# Builds both trees and runs every test: the native tree (plain and under
# AddressSanitizer + UndefinedBehaviorSanitizer), the Windows tree under Wine
# and Xvfb, and a brief fuzzing run. Exits non-zero when anything fails.
#
# The tests run as an ordinary account, as the program's users do: Wine run
# as root writes read-only files and passes every permission check. Run as
# root, this script installs, builds and makes the fault places (mounts,
# immutable files) as root, then runs the tests as the account
# twinprimes-tester, which it creates once. Run by an ordinary user, it does
# everything as that user; the fault cases that need root then skip, each
# saying why.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}"
jobs=$(nproc)

"$root/scripts/setup.sh"
source "$root/scripts/tester-account.sh"

if [ "$(id -u)" = 0 ]; then
    make_tester_account
    if ! tester_reaches "$root" "$build"; then
        # The checkout lies where the account cannot go (under /root, say):
        # the tests run from a copy in a temporary folder instead.
        run_from_reachable_copy "$root" "$@"
        exit $?
    fi
fi

# The fault tests mount small disks and make files immutable inside the
# Windows tree; a run that was killed leaves them, and they would stop this
# run, a removal of the tree and a `git clean`. They are undone now and
# whenever this script ends.
fault_places="$build/windows/tests/faults/fault-places"
release_fault_places() {
    TWINPRIMES_FAULT_PLACES_READY=0 bash "$root/tests/faults/release-fault-disks.sh" "$fault_places"
}
release_fault_places
trap 'release_fault_places || true' EXIT

# Configures one tree by its preset of CMakePresets.json (in the build folder
# here) and builds it; its log is shown only when the build fails.
build_tree() {
    local tree=$1 preset=$2
    mkdir -p "$build"
    if ! { cmake -S "$root" --preset "$preset" -B "$build/$tree" &&
           cmake --build "$build/$tree" -j "$jobs"; } >"$build/$tree.log" 2>&1; then
        cat "$build/$tree.log"
        echo "test: the $tree tree failed to build" >&2
        exit 1
    fi
    echo "== $tree tree built"
}

build_tree native native
build_tree windows windows-cross

if [ "$(id -u)" = 0 ]; then
    hand_build_to_tester "$build"
    # Root makes the fault places for the account; the ctest fixture then
    # only shows what was made, and this script's exit releases them.
    TWINPRIMES_FAULT_OWNER="$tester" bash "$root/tests/faults/make-fault-disks.sh" \
        "$fault_places" >/dev/null
    export TWINPRIMES_FAULT_PLACES_READY=1
    echo "== tests run as the account $tester"
fi

status=0
echo "== native tree: plain and sanitized tests"
as_tester ctest --test-dir "$build/native" -j "$jobs" --output-on-failure || status=1
echo "== Windows tree: tests under Wine"
as_tester "$root/scripts/wine-session.sh" "$build/windows" --own-display \
    ctest --test-dir "$build/windows" -j "$jobs" --output-on-failure || status=1
echo "== fuzzing the number conversions briefly (libFuzzer, ASan + UBSan)"
as_tester "$root/scripts/fuzz.sh" 8 || status=1
exit $status
