#!/usr/bin/env bash
# The release files, built twice from clean clones of the checked-out commit
# in two folders, one after the other: both builds must give the same bytes.
# Prints the SHA-256 of each file, and checks that the PE header's and the
# export table's time stamps and the ZIP entries' dates are the commit's
# time, since two builds seconds apart could agree by chance. Leaves the
# files in build/release. Run by scripts/long-checks.sh.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
work=$(mktemp -d /tmp/twinprimes-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
epoch=$(git -C "$root" log -1 --format=%ct)
version=$(sed -n 's/^project(twinprimes VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")
name="twinprimes-$version-win32"
files=("$name.zip" "$name-symbols.zip" SHA256SUMS app/twinprimes.exe app/twinprimes.exe.debug)

build_in() {
    git clone -q "$root" "$1"
    (cd "$1" && cmake --preset windows-cross && cmake --build --preset windows-cross --target package) \
        >"$1.log" 2>&1 || { cat "$1.log"; echo "release: the build in $1 failed" >&2; exit 1; }
}

# A 32-bit little-endian word of a file at an offset.
word_at() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }

# The PE header's time stamp, and the export table's as objdump shows it (hex).
check_time_stamps() {
    local exe=$1 header exports
    header=$(word_at "$exe" $(( $(word_at "$exe" 60) + 8 )))
    exports=$(i686-w64-mingw32-objdump -p "$exe" | sed -n 's/^Time\/Date stamp[[:space:]]*\([0-9a-f]*\)$/\1/p')
    [ "$header" = "$epoch" ] && [ "$((16#$exports))" = "$epoch" ] ||
        { echo "release: time stamps $header and 0x$exports, not $epoch" >&2; return 1; }
}

# Every entry's date, which a ZIP holds to two seconds, in UTC.
check_zip_dates() {
    local expected dates
    expected=$(TZ=UTC date -d "@$(( epoch - epoch % 2 ))" +%Y%m%d.%H%M%S)
    dates=$(TZ=UTC unzip -Z -T "$1" | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | sort -u)
    [ "$dates" = "$expected" ] || { echo "release: $1 dates $dates, not $expected" >&2; return 1; }
}

build_in "$work/first"
sleep 2  # the second build a clear moment later
build_in "$work/second"
status=0
for file in "${files[@]}"; do
    cmp -s "$work/first/build/windows/$file" "$work/second/build/windows/$file" ||
        { echo "release: $file differs between the two builds" >&2; status=1; }
done
check_time_stamps "$work/first/build/windows/app/twinprimes.exe" || status=1
check_zip_dates "$work/first/build/windows/$name.zip" || status=1
check_zip_dates "$work/first/build/windows/$name-symbols.zip" || status=1
(cd "$work/first/build/windows" && sha256sum -c --quiet SHA256SUMS) || status=1
(cd "$work/first/build/windows" && sha256sum "${files[@]}")
mkdir -p "$root/build/release"
for file in "$name.zip" "$name-symbols.zip" SHA256SUMS; do cp "$work/first/build/windows/$file" "$root/build/release/"; done
[ $status = 0 ] && echo "release: two builds of $(git -C "$root" rev-parse --short HEAD) are byte-identical; files in build/release"
exit $status
