#!/usr/bin/env bash
# Prints what a benchmark's figures hold for: the CPU, its caches per core,
# and, inside a Wine session (scripts/wine-session.sh), the prefix's kind.
#   scripts/machine-facts.sh
set -euo pipefail
cpu=$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -n 1)
cache_of() {  # level, type: the size of cpu0's cache of that level and type
    for index in /sys/devices/system/cpu/cpu0/cache/index*; do
        if [ "$(cat "$index/level")" = "$1" ] && [ "$(cat "$index/type")" = "$2" ]; then
            cat "$index/size"; return
        fi
    done
    echo "?"
}
echo "CPU: ${cpu:-unknown}, $(nproc) of $(getconf _NPROCESSORS_ONLN) cores; per core level-1 data $(cache_of 1 Data)," \
     "level-2 $(cache_of 2 Unified); level-3 $(cache_of 3 Unified)"
# The session has checked its prefix's kind (scripts/wine-session.sh).
case "${TWINPRIMES_WINDOWS_KIND:-}" in
    win32) echo "Wine $(wine --version 2>/dev/null || echo '?'), prefix: 32-bit" ;;
    win64) echo "Wine $(wine --version 2>/dev/null || echo '?'), prefix: 64-bit (32-bit programs under WoW64)" ;;
esac
