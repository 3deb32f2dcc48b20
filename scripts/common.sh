# What the scripts share, sourced with root set to the checkout: builds by
# preset, and the session of the checks (test.sh, long-checks.sh, mutants.py).
# Their tests run as an ordinary account, as the program's users do: Wine run
# as root writes read-only files and passes every permission check. So root
# only installs, builds and makes the fault places; the tests run as the
# account twinprimes-tester, or as the user who is not root.
tester=twinprimes-tester
tester_home=/var/lib/$tester
jobs=$(nproc)
copy=""

# Configures the tree of a preset and builds it (by the build preset named
# second, if any); the log is shown only when that fails.
build_preset() {
    mkdir -p build
    if ! { cmake --preset "$1" && cmake --build --preset "${2:-$1}" -j "$jobs"; } >"build/$1.log" 2>&1; then
        cat "build/$1.log"
        echo "the $1 tree failed to build" >&2
        return 1
    fi
}

as_tester() {
    if [ "$(id -u)" = 0 ]; then
        runuser -u "$tester" -- env HOME="$tester_home" USER="$tester" LOGNAME="$tester" "$@"
    else
        "$@"
    fi
}

# Installs what is missing; as root, creates the account once, with a home
# of its own (Wine keeps a little there even with a prefix elsewhere). The
# fault places would stop a removal of the tree and a `git clean`: they go
# when the script ends.
start_session() {
    "$root/scripts/setup.sh"
    if [ "$(id -u)" = 0 ]; then
        id -u "$tester" >/dev/null 2>&1 ||
            useradd --system --user-group --create-home --home-dir "$tester_home" \
                    --shell /usr/sbin/nologin "$tester"
        if ! runuser -u "$tester" -- test -r "$root/CMakePresets.json"; then
            echo "== $root is out of reach of $tester (under /root, say): testing a copy"
            use_copy
        fi
    fi
    cd "$root" || return 1
    trap end_session EXIT
}

# A copy of the checkout that the account can read, removed at the end.
use_copy() {
    copy=$(mktemp -d /tmp/twinprimes.XXXXXX)
    chmod 755 "$copy"
    tar -C "$root" --exclude=./build --exclude=./.git -cf - . | tar -C "$copy" -xf -
    root=$copy
    echo "== the copy: $copy"
}

end_session() {
    local tree
    for tree in "${windows_trees[@]}"; do
        bash tests/faults/fault-places.sh release "$tree/tests/faults/fault-places" || true
    done
    if [ -n "$copy" ]; then rm -rf "$copy"; fi
}

# The Windows trees: the 32-bit program's and the 64-bit program's, each
# with fault places of its own (the path is built into its fault tests).
windows_trees=(build/windows build/windows64)

# Builds the trees; as root, hands them to the account, since the tests
# write into them and Wine uses a prefix only when its owner runs it, and
# makes the fault places for it. The run command's and the benchmarks'
# trees stay with whoever runs them.
build_trees() {
    local tree
    build_preset native
    build_preset windows-cross
    build_preset windows64-cross
    [ "$(id -u)" = 0 ] || return 0
    chown "$tester:$tester" build build/*.log
    chown -R "$tester:$tester" build/native "${windows_trees[@]}"
    if [ -e build/fuzz ]; then chown -R "$tester:$tester" build/fuzz; fi
    for tree in "${windows_trees[@]}"; do
        # Debian's Wine notes in the prefix which folder of /tmp holds its
        # server; one that root made there is closed to the account, so the
        # note goes, and the account's first server makes a folder of its own.
        rm -f "$tree"/wineprefix*/wineserver
        bash tests/faults/fault-places.sh make "$tree/tests/faults/fault-places" "$tester" >/dev/null
    done
    echo "== tests run as the account $tester"
}

# The kinds of Windows the Windows tree's tests run on, each in a Wine
# session and prefix of its own (scripts/wine-session.sh): a 32-bit system,
# and a 64-bit one, where the 32-bit programs run under WoW64.
windows_kinds=(win32 win64)
kind_name() {
    case $1 in
        win32) echo "a 32-bit prefix (32-bit Windows)" ;;
        win64) echo "a 64-bit prefix (64-bit Windows: the programs run under WoW64)" ;;
    esac
}

# The same Windows tests in each kind in turn: they share the build tree,
# its fault places and its unpacked package. Then the 64-bit program's tree,
# in a 64-bit prefix only: no 32-bit system runs it.
quick_checks() {
    local status=0 kind
    as_tester ctest --preset native -j "$jobs" || status=1
    for kind in "${windows_kinds[@]}"; do
        echo "== the Windows tests in $(kind_name "$kind")"
        as_tester scripts/wine-session.sh build/windows "$kind" --own-display \
            ctest --preset windows-cross -j "$jobs" || status=1
    done
    echo "== the Windows tests of the 64-bit program in a 64-bit prefix (64-bit Windows)"
    as_tester scripts/wine-session.sh build/windows64 win64 --own-display \
        ctest --preset windows64-cross -j "$jobs" || status=1
    as_tester scripts/fuzz.sh 8 || status=1
    return $status
}
