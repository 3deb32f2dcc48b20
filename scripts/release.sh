#!/usr/bin/env bash
# The release files, built twice from clean clones of the commit in two
# folders, one after the other: both builds must give the same bytes, and the
# program's and the export table's time stamps and the ZIP entries' dates
# must be the commit's time (builds seconds apart could agree by chance).
# Prints each file's SHA-256 and leaves the files in build/release.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
"$root/scripts/setup.sh"
work=$(mktemp -d /tmp/twinprimes-release.XXXXXX)
trap 'rm -rf "$work"' EXIT
epoch=$(git -C "$root" log -1 --format=%ct)

for clone in first second; do
    sleep 2  # the second build a clear moment after the first
    git clone -q "$root" "$work/$clone"
    (cd "$work/$clone" && cmake --preset windows-cross && cmake --build --preset windows-cross --target package) \
        >"$work/$clone.log" 2>&1 || { cat "$work/$clone.log"; exit 1; }
done
cd "$work/first/build/windows"
files=(twinprimes-*-win32.zip twinprimes-*-win32-symbols.zip SHA256SUMS app/twinprimes.exe app/twinprimes.exe.debug)
status=0
for file in "${files[@]}"; do
    cmp -s "$file" "$work/second/build/windows/$file" || { echo "release: $file differs" >&2; status=1; }
done

# The PE header's time stamp lies 8 bytes into the header that e_lfanew points at.
header=$(od -An -tu4 -j $(( $(od -An -tu4 -j 60 -N4 app/twinprimes.exe) + 8 )) -N4 app/twinprimes.exe | tr -d ' ')
exports=$(i686-w64-mingw32-objdump -p app/twinprimes.exe | sed -n 's/^Time\/Date stamp[[:space:]]*\([0-9a-f]*\)$/\1/p')
# A ZIP holds its dates to two seconds.
zip_date=$(TZ=UTC date -d "@$(( epoch - epoch % 2 ))" +%Y%m%d.%H%M%S)
zip_dates=$(TZ=UTC unzip -Z -T twinprimes-*-win32.zip | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }' | sort -u)
zip_dates+=" $(TZ=UTC unzip -Z -T twinprimes-*-win32-symbols.zip | awk '$7 ~ /^[0-9]+\.[0-9]+$/ { print $7 }')"
[ "$header $((16#$exports))" = "$epoch $epoch" ] || { echo "release: time stamps $header, 0x$exports, not $epoch" >&2; status=1; }
[ "$zip_dates" = "$zip_date $zip_date" ] || { echo "release: ZIP dates $zip_dates, not $zip_date" >&2; status=1; }
sha256sum -c --quiet SHA256SUMS || status=1

sha256sum "${files[@]}"
mkdir -p "$root/build/release" && cp "${files[@]:0:3}" "$root/build/release/"
[ $status = 0 ] && echo "release: two builds of $(git -C "$root" rev-parse --short HEAD) are byte-identical; in build/release"
exit $status
