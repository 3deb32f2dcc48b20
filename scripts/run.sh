#!/usr/bin/env bash
# Builds a program and starts it under Wine in the Czech code page. With a
# display it opens its window in build/run (or $TWINPRIMES_RUN_FOLDER), where
# it writes its files, so that the checkout stays clean; without one it runs
# the main job headless under Xvfb, prints the result box and the report's
# line count, and saves a picture of the window as build/run/twinprimes.png.
#   scripts/run.sh [win64|win32] [win64]
# Which program, each on the kind of Windows it is for, in a Wine prefix of
# that kind: the 64-bit one (the default) in a 64-bit prefix, or the 32-bit
# one (win32) in a 32-bit prefix. A second win64 runs the 32-bit program in
# a 64-bit prefix, under WoW64, as on 64-bit Windows.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
cd "$root"
program=${1:-win64}
kind=${2:-$program}
case "$program $kind" in
    "win64 win64") preset=windows64-cross tree=windows64 ;;
    "win32 win32" | "win32 win64") preset=windows-cross tree=windows ;;
    *) echo "usage: scripts/run.sh [win64|win32] [win64]: the 64-bit program in a 64-bit prefix," \
            "the 32-bit one in a 32-bit prefix, or in a 64-bit one (win32 win64)" >&2
       exit 2 ;;
esac

scripts/setup.sh
build_preset "$preset" "${preset%-cross}-run"
exe="$root/build/$tree/app/twinprimes.exe"
echo "run: built $exe, the ${program#win}-bit program, to run in a ${kind#win}-bit prefix"
# The run's own Wine prefixes, apart from the tests', which the test command
# hands to its account.
mkdir -p build/run-wine

if [ -n "${DISPLAY:-}" ]; then
    folder="${TWINPRIMES_RUN_FOLDER:-$root/build/run}"
    mkdir -p "$folder" && cd "$folder"
    exec "$root/scripts/wine-session.sh" "$root/build/run-wine" "$kind" wine "$exe"
fi

folder="$root/build/run"
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder"
"$root/scripts/wine-session.sh" "$root/build/run-wine" "$kind" \
    wine "$root/build/$tree/tests/e2e/headless_job.exe" "../$tree/app/twinprimes.exe" 100000000 \
        twinprimes.bmp |
    iconv -f CP1250 -t UTF-8 | tr -d '\r'
convert twinprimes.bmp twinprimes.png && rm -f twinprimes.bmp
echo "run: picture of the window in $folder/twinprimes.png"
