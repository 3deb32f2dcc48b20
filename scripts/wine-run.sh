#!/usr/bin/env bash
# ctest's runner for the Windows tree's programs, inside a session of
# scripts/wine-session.sh, which sets Wine's environment. A test that needs
# the keyboard focus or the foreground window runs in a Wine desktop of its
# own, by the launcher that TWINPRIMES_OWN_DESKTOP names.
set -eu
: "${WINEPREFIX:?run the Windows tests inside scripts/wine-session.sh}"
if [ -n "${TWINPRIMES_OWN_DESKTOP:-}" ]; then
    # The launcher starts the program by its Windows path: the build tree on Z:.
    program="Z:$(printf '%s' "$1" | tr / '\\')"; shift
    exec wine "$TWINPRIMES_OWN_DESKTOP" "$program" "$@"
fi
exec wine "$@"
