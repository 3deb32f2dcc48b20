#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it: a private prefix
# inside the build tree, no debug chatter, no offers to install extra runtimes,
# and a Czech locale so that the process gets the ANSI code page 1250. When
# TWINPRIMES_OWN_DESKTOP names the launcher tests/support/own_desktop_run.exe,
# the program runs in a Wine desktop of its own (tests that need the keyboard
# focus or the foreground window).
set -eu
: "${WINEPREFIX:=${TWINPRIMES_WINEPREFIX:?set by the build tree}}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8
if [ -n "${TWINPRIMES_OWN_DESKTOP:-}" ]; then
    # The launcher starts the program by its Windows path: the build tree on Z:.
    program="Z:$(printf '%s' "$1" | tr / '\\')"; shift
    exec wine "$TWINPRIMES_OWN_DESKTOP" "$program" "$@"
fi
exec wine "$@"
