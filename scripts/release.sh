#!/usr/bin/env bash
# The release files of both programs, built twice from clean clones of the
# commit in two folders, one after the other: both builds must give the same
# bytes, and each program's and its export table's time stamps and the ZIP
# entries' dates must be the commit's time (builds seconds apart could agree
# by chance). The release is the four ZIPs and one SHA256SUMS of them, the
# two trees' own one after the other (package/README.md). Prints each file's
# SHA-256 and leaves the release in build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
work=$(mktemp -d /tmp/twinprimes-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
epoch=$(git -C "$root" log -1 --format=%ct)

# Each program's tree: its preset, its folder and the platform its ZIPs name.
trees=("windows-cross windows win32" "windows64-cross windows64 win64")

for clone in first second; do
    sleep 2  # the second build a clear moment after the first
    git clone -q "$root" "$work/$clone"
    for tree in "${trees[@]}"; do
        read -r preset _ _ <<<"$tree"
        (cd "$work/$clone" && cmake --preset "$preset" && cmake --build --preset "$preset" --target package) \
            >>"$work/$clone.log" 2>&1 || { cat "$work/$clone.log"; exit 1; }
    done
    # The release's sums: the trees' own, 32-bit first.
    mkdir "$work/$clone/release"
    for tree in "${trees[@]}"; do
        read -r _ folder platform <<<"$tree"
        cp "$work/$clone/build/$folder"/twinprimes-*-"$platform".zip \
           "$work/$clone/build/$folder"/twinprimes-*-"$platform"-symbols.zip "$work/$clone/release/"
        cat "$work/$clone/build/$folder/SHA256SUMS" >>"$work/$clone/release/SHA256SUMS"
    done
done

status=0
fail() { echo "release: $*" >&2; status=1; }
# A ZIP holds its dates to two seconds.
zip_date=$(TZ=UTC date -d "@$(( epoch - epoch % 2 ))" +%Y%m%d.%H%M%S)

# The time stamps of a tree's program, its ZIPs' dates and its own sums. The
# PE header's time stamp lies 8 bytes into the header that e_lfanew points
# at, in PE32 and PE32+ alike; the export table's is read by the tree's own
# objdump, since the i686 one does not read a PE32+.
check_tree() {
    local folder=$1 platform=$2 exe=$1/app/twinprimes.exe objdump header exports zip_dates
    objdump=$(sed -n 's/^CMAKE_OBJDUMP:FILEPATH=//p' "$folder/CMakeCache.txt")
    header=$(od -An -tu4 -j $(( $(od -An -tu4 -j 60 -N4 "$exe") + 8 )) -N4 "$exe" | tr -d ' ')
    exports=$("$objdump" -p "$exe" | sed -n 's/^Time\/Date stamp[[:space:]]*\([0-9a-f]*\)$/\1/p')
    [ "$header $((16#${exports:-0}))" = "$epoch $epoch" ] ||
        fail "$exe: time stamps $header, 0x$exports, not $epoch"
    zip_dates=$(TZ=UTC unzip -Z -T "$folder"/twinprimes-*-"$platform".zip | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | sort -u)
    zip_dates+=" $(TZ=UTC unzip -Z -T "$folder"/twinprimes-*-"$platform"-symbols.zip | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }')"
    [ "$zip_dates" = "$zip_date $zip_date" ] || fail "$folder: ZIP dates $zip_dates, not $zip_date"
    (cd "$folder" && sha256sum -c --quiet --strict SHA256SUMS) || fail "$folder/SHA256SUMS does not match its ZIPs"
}

cd "$work/first"
files=()
for tree in "${trees[@]}"; do
    read -r _ folder platform <<<"$tree"
    files+=(build/"$folder"/twinprimes-*-"$platform".zip build/"$folder"/twinprimes-*-"$platform"-symbols.zip
            build/"$folder"/SHA256SUMS build/"$folder"/app/twinprimes.exe build/"$folder"/app/twinprimes.exe.debug)
    check_tree build/"$folder" "$platform"
done
files+=(release/SHA256SUMS)
for file in "${files[@]}"; do
    [ -f "$file" ] || { fail "$file is missing"; continue; }
    cmp -s "$file" "$work/second/$file" || fail "$file differs"
done
# Every ZIP of the release has its line, and nothing else has one.
zips=$(cd release && ls twinprimes-*.zip | sort)
[ "$(wc -l <<<"$zips")" = 4 ] || fail "the release holds $(wc -l <<<"$zips") ZIPs, not four"
[ "$(awk '{ print $2 }' release/SHA256SUMS | sort)" = "$zips" ] || fail "release/SHA256SUMS does not list exactly its ZIPs"
(cd release && sha256sum -c --quiet --strict SHA256SUMS) || fail "release/SHA256SUMS does not match its ZIPs"

sha256sum "${files[@]}"
rm -rf "$root/build/release" && mkdir -p "$root/build/release" && cp release/* "$root/build/release/"
[ $status = 0 ] && echo "release: two builds of $(git -C "$root" rev-parse --short HEAD) are byte-identical; in build/release"
exit $status
