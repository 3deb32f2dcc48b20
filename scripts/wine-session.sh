#!/usr/bin/env bash
# Runs a command in a Wine session of a build tree, the one place that makes
# a prefix and sets Wine's environment:
#   scripts/wine-session.sh BUILD_DIR KIND [--own-display] COMMAND...
# KIND is the kind of Windows the prefix stands for: win32, a 32-bit system,
# or win64, a 64-bit one, where the 32-bit programs run under WoW64 (it needs
# wine64 beside wine32). Each kind has a prefix of its own, made as that kind
# and checked to be it before the command runs. With --own-display, or
# without a display, a private Xvfb serves the windows and every program runs
# in one Wine virtual desktop, in the prefix BUILD_DIR/wineprefix-KIND; on the
# user's display, in BUILD_DIR/wineprefix-KIND-display.
set -euo pipefail
build=$(cd "$1" && pwd)
kind=${2:-}
shift 2 || true
case "$kind" in
    win32 | win64) ;;
    *) echo "usage: scripts/wine-session.sh BUILD_DIR win32|win64 [--own-display] COMMAND..." >&2; exit 2 ;;
esac
own_display=0
if [ "${1:-}" = "--own-display" ]; then own_display=1; shift; fi
if [ -z "${DISPLAY:-}" ]; then own_display=1; fi

# No debug chatter, no offers to install extra runtimes, and a Czech locale,
# so that every process gets the ANSI code page 1250.
export WINEPREFIX="$build/wineprefix-$kind"
[ "$own_display" = 1 ] || WINEPREFIX="$build/wineprefix-$kind-display"
export WINEARCH=$kind
# The kind the tests check their system against (tests/e2e/windows_kind_test.cpp).
export TWINPRIMES_WINDOWS_KIND=$kind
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
# Its output goes to a file: the services it starts would hold a pipe open.
make_prefix() {
    local log="$WINEPREFIX/../wineboot-$kind.log"
    if ! wineboot -i >"$log" 2>&1 </dev/null; then
        tail -5 "$log" >&2
        echo "wine-session: no $kind prefix could be made in $WINEPREFIX" \
             "(a win64 one needs wine64: scripts/setup.sh installs it)" >&2
        exit 1
    fi
    rm -f "$log"
    [ "$own_display" = 1 ] || return 0
    wine reg add 'HKCU\Software\Wine\Explorer' /v Desktop /d Default /f >/dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Explorer\Desktops' /v Default /d 1024x768 /f >/dev/null 2>&1
    stop_server
    start_server
}

# Wine notes the prefix's kind at the head of system.reg; a 64-bit prefix
# also holds the 32-bit system folder of WoW64.
prefix_kind() {
    local noted
    noted=$(sed -n 's/^#arch=\(win32\|win64\)$/\1/p' "$WINEPREFIX/system.reg")
    if [ "$noted" = win64 ] && [ -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
        echo win64
    elif [ "$noted" = win32 ] && [ ! -d "$WINEPREFIX/drive_c/windows/syswow64" ]; then
        echo win32
    else
        echo "unknown (#arch=${noted:-none})"
    fi
}
check_kind() {
    local found
    found=$(prefix_kind)
    [ "$found" = "$kind" ] && return 0
    echo "wine-session: $WINEPREFIX is a $found prefix, not $kind" >&2
    exit 1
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
check_kind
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
