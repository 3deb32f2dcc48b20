#!/usr/bin/env bash
# Runs a command inside a Wine session of a Windows build tree:
#   scripts/wine-session.sh BUILD_DIR [--own-display] COMMAND...
# The prefix lives in BUILD_DIR/wineprefix (or BUILD_DIR/$TWINPRIMES_PREFIX_NAME)
# and is made on first use, with every program inside one virtual desktop
# unless TWINPRIMES_VIRTUAL_DESKTOP=0. With
# --own-display, or when there is no display, a private Xvfb serves the windows.
# The wineserver is started here, detached from our output, so that it cannot
# hold ctest's pipes open, and it is shut down at the end with the display.
set -euo pipefail
build=$(cd "$1" && pwd); shift
own_display=0
if [ "${1:-}" = "--own-display" ]; then own_display=1; shift; fi

export TWINPRIMES_WINEPREFIX="$build/${TWINPRIMES_PREFIX_NAME:-wineprefix}"
export WINEPREFIX="$TWINPRIMES_WINEPREFIX"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8

xvfb_pid=""
cleanup() {
    wineserver -k >/dev/null 2>&1 || true
    wineserver -w >/dev/null 2>&1 || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
}
trap cleanup EXIT

if [ "$own_display" = 1 ] || [ -z "${DISPLAY:-}" ]; then
    display_file=$(mktemp)
    Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$display_file" >/dev/null 2>&1 &
    xvfb_pid=$!
    for _ in $(seq 100); do [ -s "$display_file" ] && break; sleep 0.05; done
    export DISPLAY=":$(cat "$display_file")"
    rm -f "$display_file"
fi

# A persistent server first, so that the prefix's setup and services attach to it.
start_server() { wineserver -p >/dev/null 2>&1 </dev/null || true; }
mkdir -p "$WINEPREFIX"
start_server
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    wineboot -i >/dev/null 2>&1 </dev/null
    if [ "${TWINPRIMES_VIRTUAL_DESKTOP:-1}" = 1 ]; then
        # Every program in one virtual desktop: Wine then draws the frames itself
        # and needs no window manager (without one it waits for it on every destroy).
        wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
        wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f \
            >/dev/null 2>&1
        wineserver -k >/dev/null 2>&1 || true
        wineserver -w >/dev/null 2>&1 || true
        start_server
    fi
fi
# The prefix's services start with the first program; start them now, so that
# they do not inherit the output pipes of the command below.
wine wineboot >/dev/null 2>&1 </dev/null
# The server closes the virtual desktop a second after its last program has
# left; tests/support/desktop_anchor.cpp keeps it in use for the session.
anchor="$build/tests/desktop_anchor.exe"
if [ "${TWINPRIMES_VIRTUAL_DESKTOP:-1}" = 1 ] && [ -f "$anchor" ]; then
    wine "$anchor" >/dev/null 2>&1 </dev/null &
fi
"$@"
