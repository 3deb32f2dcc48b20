#!/usr/bin/env bash
# Builds the fuzz targets of tests/fuzz/ with clang++ and libFuzzer under
# AddressSanitizer + UndefinedBehaviorSanitizer, and runs each for a bounded
# time: `scripts/fuzz.sh [seconds per target]` (default 10); the targets run
# side by side, each on one core, so the whole run takes about that long. The
# native tree is built with g++, which has no libFuzzer, so the targets are
# built here. Each run starts from a scratch copy of the committed seed
# corpus, so new inputs never land in the repository. Prints one line per
# target and exits non-zero when a target finds a fault, naming the
# reproducer; rerun one with `<build>/fuzz/<target> <reproducer>`.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}"
out="$build/fuzz"
seconds="${1:-10}"
targets=(plain_text grouped_count parse_number arithmetic)

# The longest input each target reads; longer ones would only be ignored.
declare -A max_len=([plain_text]=10 [grouped_count]=8 [parse_number]=96 [arithmetic]=20)

# clang has no Windows-1250 execution charset; the sources it builds here
# hold ASCII literals only, so the project's -fexec-charset is left out.
flags=(-std=c++17 -O1 -g -fno-omit-frame-pointer -I"$root"
       -Wall -Wextra -Wshadow -Wconversion -Wno-sign-conversion -Werror
       -fsanitize=address,undefined -fno-sanitize-recover=all)
convert_sources=(number_text parse_number arithmetic digit_form power_of_ten fpu_precision)

# Installs clang and its libFuzzer runtime when they are missing.
"$root/scripts/setup.sh"
mkdir -p "$out/obj"

# The conversions are compiled once, with coverage, and linked into every target.
build_targets() {
    local objects=() source pids=()
    for source in "${convert_sources[@]}"; do
        clang++ "${flags[@]}" -fsanitize=fuzzer-no-link -c \
            "$root/convert/$source.cpp" -o "$out/obj/$source.o" & pids+=($!)
        objects+=("$out/obj/$source.o")
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
    pids=()
    for target in "${targets[@]}"; do
        clang++ "${flags[@]}" -fsanitize=fuzzer "$root/tests/fuzz/${target}_fuzz.cpp" "${objects[@]}" \
            -o "$out/$target" & pids+=($!)
    done
    for pid in "${pids[@]}"; do wait "$pid"; done
}

# Runs one target on a scratch corpus; writes its line to <target>.result and
# returns 1 on a finding.
run_target() {
    local target=$1 work="$out/work/$1" artifacts="$out/artifacts/$1" log="$out/$1.log"
    rm -rf "$work" && mkdir -p "$work" "$artifacts"
    cp "$root/tests/fuzz/corpus/$target/"* "$work/"
    local dict=()
    [[ -f "$root/tests/fuzz/$target.dict" ]] && dict=(-dict="$root/tests/fuzz/$target.dict")
    local status=0
    "$out/$target" "$work" "${dict[@]}" -max_total_time="$seconds" -timeout=10 \
        -rss_limit_mb=2048 -max_len="${max_len[$target]}" -print_final_stats=1 \
        -artifact_prefix="$artifacts/" >"$log" 2>&1 || status=$?
    local runs rate
    runs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
    rate=$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -1)
    if [[ $status -eq 0 ]]; then
        printf '%-14s %12s executions %9s/s  ok\n' "$target" "${runs:-?}" "${rate:-?}" >"$out/$target.result"
        return 0
    fi
    local reproducer
    reproducer=$(sed -n 's/.*Test unit written to //p' "$log" | tail -1)
    { printf '%-14s %12s executions %9s/s  FAILED (exit %s), reproducer: %s\n' \
          "$target" "${runs:-?}" "${rate:-?}" "$status" "${reproducer:-none, see $log}"
      grep -m1 -A2 -E 'property broken|ERROR: (AddressSanitizer|libFuzzer)|runtime error' "$log" ||
          tail -20 "$log"
    } >"$out/$target.result"
    return 1
}

build_targets
rm -f "$out/"*.result
pids=()
for target in "${targets[@]}"; do
    run_target "$target" & pids+=($!)
done
status=0
for i in "${!targets[@]}"; do
    wait "${pids[$i]}" || status=1
    cat "$out/${targets[$i]}.result" 2>/dev/null ||
        echo "${targets[$i]}: did not run, see $out/${targets[$i]}.log"
done
exit $status
