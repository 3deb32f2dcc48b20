#!/usr/bin/env bash
# The long checks, too slow for the test command: its checks, then in the
# same session (scripts/common.sh) five minutes of fuzzing per target, the
# scale checks, the disk-full cases at 10^8, 200 Start and Stop cycles and
# the largest mappable limit (the Windows ones in a 32-bit and in a 64-bit
# prefix), the 64-bit program's job with a bitmap of 4 GiB or more, the
# mutation check (scripts/mutants.py), and the release built
# twice (scripts/release.sh). Three hours or so in all; exits non-zero when
# anything fails.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"

# The largest limit whose bitmap maps in a kind of Windows, measured by real
# jobs, and the job 34 MiB below it (the test's process has a little less
# room than the probe's), run directly: its minutes of work outlast the time
# ctest gives each test.
edge_job() {
    local kind=$1 probe edge limit count last
    probe=$(as_tester scripts/wine-session.sh build/windows "$kind" --own-display \
        wine build/windows/tests/scale/mappable_limit_probe.exe) || return 1
    echo "$probe" | sed "s/^/$kind: /"
    edge=$(sed -n 's/^this process: largest limit that maps \([0-9]*\).*/\1/p' <<<"$probe")
    if [ -z "$edge" ]; then
        echo "long checks: the probe gave no largest limit in $kind" >&2
        return 1
    fi
    limit=$((edge - 30 * (34 << 20)))
    count=$(primesieve "$limit" -c2 -q)
    last=$(primesieve "$((limit - 1000000))" "$limit" -p2 | tail -1 | tr -d '(),')
    as_tester scripts/wine-session.sh build/windows "$kind" --own-display \
        env TWINPRIMES_EDGE_JOB="$limit $count $last" \
        wine build/windows/tests/scale/scale_large_limit_tests.exe \
             --gtest_filter='LargeLimitJob.nearTheRoomsEdgeEndsWithTheReferenceFigures'
}

# The 64-bit program's room is far beyond any disk, so no job can reach its
# edge: the probe prints the user address range's largest limit, and the
# limit one above must be refused, in its process and in the program, before
# anything is written.
range_edge_64() {
    local probe refused
    probe=$(as_tester scripts/wine-session.sh build/windows64 win64 --own-display \
        wine build/windows64/tests/scale/mappable_limit_probe.exe) || return 1
    echo "$probe" | sed "s/^/64-bit program, win64: /"
    refused=$(grep -c 'fails with: "Failed to map ~data.tmp\\r\\n\\r\\nERROR  8", ~data.tmp 0 bytes' <<<"$probe")
    if [ "$refused" != 2 ]; then
        echo "long checks: the 64-bit program did not refuse the limit beyond its range, in both places" >&2
        return 1
    fi
}

# The 64-bit program's job with a bitmap of 4 GiB or more (1.3 * 10^11 unless
# TWINPRIMES_WIDE_LIMIT says otherwise), to its end against the reference
# sieve's count and last pair; some 11 GB of files, a quarter of an hour.
wide_job() {
    local limit=${TWINPRIMES_WIDE_LIMIT:-130000000000} count last
    count=$(primesieve "$limit" -c2 -q)
    last=$(primesieve "$((limit - 1000000))" "$limit" -p2 | tail -1 | tr -d '(),')
    as_tester scripts/wine-session.sh build/windows64 win64 --own-display \
        env TWINPRIMES_WIDE_JOB="$limit $count $last" \
        wine build/windows64/tests/scale/scale_large_limit_tests.exe \
             --gtest_filter='LargeLimitJob.bitmapOfFourGiBOrMoreEndsAsTheAddressSpaceAllows'
}

start_session
build_trees
status=0
quick_checks || status=1

echo "== long: fuzzing, five minutes per target"
as_tester scripts/fuzz.sh 300 || status=1

# The long cases run as test programs of their own, not through ctest, whose
# time limits are those of the quick runs.
echo "== long: random limits up to 10^9 against the reference sieve"
as_tester env TWINPRIMES_LONG=1 build/native/tests/scale/scale_reference_sieve_tests \
    --gtest_filter='RandomLimits.upToOneBillion' || status=1

# One at a time: the disk-full jobs write a disk full each, some 20 s at
# 10^8, and the cycles run 200 jobs against one program.
echo "== long: the job at 10^10, disks that fill up at 10^8, 200 Start and Stop cycles"
# A tree, a kind, a test program of the tree and its filter.
long_windows_case() {
    as_tester scripts/wine-session.sh "$1" "$2" --own-display \
        env TWINPRIMES_LONG=1 TWINPRIMES_FAULT_LIMIT=100000000 TWINPRIMES_CYCLES=200 \
        wine "$1/tests/$3" --gtest_filter="$4"
}
long_windows_cases() {
    local failed=0
    long_windows_case "$1" "$2" scale/scale_large_limit_tests.exe 'LargeLimitJob.tenToTheTenEndsWithItsKnownReport' ||
        failed=1
    long_windows_case "$1" "$2" faults/faults_tests.exe '*DiskFull*' || failed=1
    long_windows_case "$1" "$2" e2e/e2e_tests.exe 'LoadTest.StartStopCyclesWithRandomPauses' || failed=1
    return $failed
}
for kind in "${windows_kinds[@]}"; do
    echo "== long, in $(kind_name "$kind")"
    long_windows_cases build/windows "$kind" || status=1
done
echo "== long, the 64-bit program in a 64-bit prefix (64-bit Windows)"
long_windows_cases build/windows64 win64 || status=1

echo "== long: the largest limit whose bitmap maps, and the job just below it, in each kind"
for kind in "${windows_kinds[@]}"; do
    edge_job "$kind" || status=1
done
echo "== long: the 64-bit program's user address range, and the limit beyond it refused"
range_edge_64 || status=1

echo "== long: the 64-bit program's job with a bitmap of 4 GiB or more, in a 64-bit prefix"
wide_job || status=1

echo "== long: faults put into copies of the tree, one at a time in each"
# A shard of three jobs for every four cores: the table's whole run took
# 44 min in four such shards on 13 cores (tests/README.md).
shards=$(( $(nproc) / 4 ))
TWINPRIMES_MUTANT_SHARDS=${TWINPRIMES_MUTANT_SHARDS:-$(( shards > 0 ? shards : 1 ))} \
    TWINPRIMES_MUTANT_JOBS=${TWINPRIMES_MUTANT_JOBS:-3} python3 scripts/mutants.py || status=1

echo "== long: the release, built twice from clean clones"
scripts/release.sh || status=1
exit $status
