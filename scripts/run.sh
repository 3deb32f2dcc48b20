#!/usr/bin/env bash
# Builds the Windows tree and starts the program under Wine, in the Czech
# code page. With no display, a private Xvfb serves the window.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build="${TWINPRIMES_BUILD:-$root/build}"

"$root/scripts/setup.sh"
cmake -S "$root" -B "$build/windows" -DCMAKE_BUILD_TYPE=Release \
      -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-mingw-i686.cmake" >/dev/null
cmake --build "$build/windows" -j "$(nproc)" >"$build/windows.log" 2>&1 ||
    { cat "$build/windows.log"; exit 1; }

exe="$build/windows/app/twinprimes.exe"
if [ ! -f "$exe" ]; then
    echo "run: the Windows tree is built; the program's dialog is not part of it yet"
    exit 0
fi
exec "$root/scripts/wine-session.sh" "$build/windows" wine "$exe"
