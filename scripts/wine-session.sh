#!/usr/bin/env bash
# Runs a command in a Wine session of a build tree, the one place that sets
# Wine's environment: scripts/wine-session.sh BUILD_DIR [--own-display] COMMAND...
# With --own-display, or without a display, a private Xvfb serves the windows
# and every program runs in one Wine virtual desktop, in the prefix
# BUILD_DIR/wineprefix; on the user's display, in BUILD_DIR/wineprefix-display.
set -euo pipefail
build=$(cd "$1" && pwd); shift
own_display=0
if [ "${1:-}" = "--own-display" ]; then own_display=1; shift; fi
if [ -z "${DISPLAY:-}" ]; then own_display=1; fi

# No debug chatter, no offers to install extra runtimes, and a Czech locale,
# so that every process gets the ANSI code page 1250.
export WINEPREFIX="$build/wineprefix"
[ "$own_display" = 1 ] || WINEPREFIX="$build/wineprefix-display"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8

# The server is started here, detached from our output, so that it cannot
# hold ctest's pipes open, and shut down at the end with the display.
start_server() { wineserver -p >/dev/null 2>&1 </dev/null || true; }
stop_server() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
}
xvfb_pid=""
cleanup() {
    stop_server
    if [ -n "$xvfb_pid" ]; then kill "$xvfb_pid" 2>/dev/null || true; fi
}
trap cleanup EXIT

# A new prefix, set up with the server running so that its services attach
# to it. On a private display every program goes into one virtual desktop:
# Wine then draws the frames itself and needs no window manager (without one
# it waits for it on every destroy).
make_prefix() {
    wineboot -i >/dev/null 2>&1 </dev/null
    [ "$own_display" = 1 ] || return 0
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    stop_server
    start_server
}

if [ "$own_display" = 1 ]; then
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$display_file")"
    rm -f "$display_file"
fi
mkdir -p "$WINEPREFIX"
start_server
[ -f "$WINEPREFIX/system.reg" ] || make_prefix
# The prefix's services start with the first program; start them now, so that
# they do not inherit the output pipes of the command below.
wine wineboot >/dev/null 2>&1 </dev/null
# The server closes the virtual desktop a second after its last program has
# left; tests/support/desktop_anchor.cpp keeps it in use for the session.
anchor="$build/tests/desktop_anchor.exe"
if [ "$own_display" = 1 ] && [ -f "$anchor" ]; then
    wine "$anchor" >/dev/null 2>&1 </dev/null &
fi
"$@"
