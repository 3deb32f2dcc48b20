#!/usr/bin/env bash
# Runs a Windows program under Wine the way the tests need it: a private prefix
# inside the build tree, no debug chatter, no offers to install extra runtimes,
# and a Czech locale so that the process gets the ANSI code page 1250.
set -eu
: "${WINEPREFIX:=${TWINPRIMES_WINEPREFIX:?set by the build tree}}"
export WINEPREFIX
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LANG=cs_CZ.UTF-8 LC_ALL=cs_CZ.UTF-8
exec wine "$@"
