#!/usr/bin/env bash
# Builds the program and starts it under Wine in the Czech code page. With a
# display it opens its window in build/run (or $TWINPRIMES_RUN_FOLDER), where
# it writes its files, so that the checkout stays clean; without one it runs
# the main job headless under Xvfb, prints the result box and the report's
# line count, and saves a picture of the window as build/run/twinprimes.png.
#   scripts/run.sh [win64|win32]
# The kind of Windows it runs on: 64-bit (the default, under WoW64, as most
# users run it) or 32-bit, each in a Wine prefix of its own.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
source "$root/scripts/common.sh"
cd "$root"
kind=${1:-win64}

scripts/setup.sh
build_preset windows-cross windows-run
exe="$root/build/windows/app/twinprimes.exe"
echo "run: built $exe"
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
    wine "$root/build/windows/tests/e2e/headless_job.exe" ../windows/app/twinprimes.exe 100000000 \
        twinprimes.bmp |
    iconv -f CP1250 -t UTF-8 | tr -d '\r'
convert twinprimes.bmp twinprimes.png && rm -f twinprimes.bmp
echo "run: picture of the window in $folder/twinprimes.png"
