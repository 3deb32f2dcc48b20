#!/usr/bin/env bash
# Builds the Windows tree and starts the program under Wine, in the Czech
# code page.
# - With a display: opens the program's window; the run ends when it is closed.
#   It starts in build/run (or $TWINPRIMES_RUN_FOLDER), where it writes
#   ~data.tmp and the report, so that the checkout stays clean.
# - Without one: runs the main job headless under Xvfb (Start with the
#   defaults), prints the result box and the report's line count, saves a
#   picture of the window as build/run/twinprimes.png, and closes the program.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}"

"$root/scripts/setup.sh"
mkdir -p "$build"
if ! { cmake -S "$root" -B "$build/windows" -DCMAKE_BUILD_TYPE=Release \
             -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" &&
       cmake --build "$build/windows" -j "$(nproc)" --target twinprimes headless_job; } \
       >"$build/windows.log" 2>&1; then
    cat "$build/windows.log"
    exit 1
fi
exe="$build/windows/app/twinprimes.exe"
echo "run: built $exe"
# The run's own Wine prefix, apart from the tests' (which the test command
# hands to its test account when it runs as root).
run_wine="$build/run-wine"
mkdir -p "$run_wine"

if [ -n "${DISPLAY:-}" ]; then
    # The program's own window on the user's desktop, in a prefix of its own.
    folder="${TWINPRIMES_RUN_FOLDER:-$build/run}"
    mkdir -p "$folder" && cd "$folder"
    TWINPRIMES_PREFIX_NAME=wineprefix-display TWINPRIMES_VIRTUAL_DESKTOP=0 \
        exec "$root/scripts/wine-session.sh" "$run_wine" wine "$exe"
fi

# No display: the main job, headless, in a fresh folder.
folder="$build/run"
rm -rf "$folder" && mkdir -p "$folder" && cd "$folder"
"$root/scripts/wine-session.sh" "$run_wine" \
    wine "$build/windows/tests/e2e/headless_job.exe" ../windows/app/twinprimes.exe 100000000 \
        twinprimes.bmp |
    iconv -f CP1250 -t UTF-8 | tr -d '\r'
convert twinprimes.bmp twinprimes.png && rm -f twinprimes.bmp
echo "run: picture of the window in $folder/twinprimes.png"
