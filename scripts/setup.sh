#!/usr/bin/env bash
# Installs what the build and the tests need on Debian 12: the mingw-w64 cross
# compiler, Wine with its 32-bit and 64-bit parts and fonts, Xvfb, ImageMagick,
# GoogleTest's source, clang for fuzzing, the reference sieve, git and a
# Czech locale. Quiet and
# quick when everything is there; installs as root, or through sudo.
set -euo pipefail

# Each package, and the step that uses it.
packages=(
    cmake make g++              # both trees' builds; the native tree and its tests
    googletest                  # GoogleTest's source, built by each tree (cmake/googletest.cmake)
    locales                     # the Czech locale below, for the code page 1250 under Wine
    g++-mingw-w64-i686-posix    # the Windows tree (cmake/toolchain-mingw-i686.cmake)
    binutils-mingw-w64-i686     # its linker and objcopy: the stripped program and its symbols
    g++-mingw-w64-x86-64-posix  # the 64-bit Windows tree (cmake/toolchain-mingw-x86_64.cmake)
    binutils-mingw-w64-x86-64   # its linker and objcopy
    wine wine32:i386            # running the Windows tree's tests and the program
    wine64                      # the 64-bit prefix, where they run under WoW64 (scripts/wine-session.sh)
    fonts-wine                  # the dialog's fonts under Wine (its layout tests)
    xvfb                        # the private display of scripts/wine-session.sh (brings xauth)
    imagemagick                 # the window's picture of scripts/run.sh (convert)
    clang libclang-rt-14-dev    # the libFuzzer tree of scripts/fuzz.sh
    primesieve                  # the reference counts of the edge job in scripts/long-checks.sh
    libprimesieve-dev           # the sieve benchmark and the reference comparison of tests/scale
    git                         # the commit's time for the release's fixed dates; scripts/release.sh
    unzip                       # scripts/release.sh reads the ZIP entries' dates
    python3                     # package/make_zip.py: ZIPs with fixed dates and no extra fields
)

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
