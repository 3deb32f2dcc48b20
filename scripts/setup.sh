#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12: the mingw-w64 cross
# compiler, Wine with its 32-bit part, Xvfb, GoogleTest's source, the fuzzing
# compiler, the benchmark's reference sieve and a Czech locale. Quiet and
# quick when everything is there; installs as root, or through sudo.
set -euo pipefail

packages=(cmake make g++ googletest locales
          g++-mingw-w64-i686-posix binutils-mingw-w64-i686
          wine wine32:i386 fonts-wine xvfb xauth x11-utils imagemagick
          clang libclang-rt-14-dev
          primesieve libprimesieve-dev)

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo -n"

missing_packages() {
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || echo "$p"
    done
}

install_packages() {
    echo "setup: installing $*"
    export DEBIAN_FRONTEND=noninteractive
    dpkg --print-foreign-architectures | grep -qx i386 || $sudo dpkg --add-architecture i386
    local output
    if ! output=$({ $sudo apt-get update -qq &&
                    $sudo apt-get install -y -qq --no-install-recommends "$@"; } 2>&1); then
        echo "$output"
        return 1
    fi
}

generate_czech_locale() {
    echo "setup: generating the locale cs_CZ.UTF-8"
    grep -q '^cs_CZ.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null ||
        echo 'cs_CZ.UTF-8 UTF-8' | $sudo tee -a /etc/locale.gen >/dev/null
    $sudo locale-gen >/dev/null
}

mapfile -t missing < <(missing_packages)
[ ${#missing[@]} -eq 0 ] || install_packages "${missing[@]}"
# Wine gives a process the code page 1250 only under a Czech locale.
locale -a 2>/dev/null | grep -qix 'cs_CZ.utf8' || generate_czech_locale
