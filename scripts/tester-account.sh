# The ordinary account that runs the tests when scripts/test.sh is run as
# root; sourced by scripts/test.sh. Without root, as_tester runs a command as
# the caller.
tester=twinprimes-tester
tester_home=/var/lib/$tester

as_tester() { "$@"; }

# Creates the account once, a system account with a home of its own (Wine
# keeps a little there even with a prefix elsewhere), and sends every later
# as_tester through it.
make_tester_account() {
    if ! id -u "$tester" >/dev/null 2>&1; then
        useradd --system --user-group --create-home --home-dir "$tester_home" \
                --shell /usr/sbin/nologin "$tester"
    fi
    as_tester() {
        runuser -u "$tester" -- env HOME="$tester_home" USER="$tester" LOGNAME="$tester" "$@"
    }
}

# Whether the account can read the checkout and would reach the build folder.
tester_reaches() {
    local source=$1 build=$2
    mkdir -p "$build"
    runuser -u "$tester" -- test -r "$source/CMakeLists.txt" -a -x "$source/scripts" \
                                 -a -x "$build"
}

# Runs this script again from a copy of the checkout in a temporary folder
# that the account can reach, and removes the copy afterwards.
run_from_reachable_copy() {
    local source=$1; shift
    local copy
    copy=$(mktemp -d /tmp/twinprimes-test.XXXXXX)
    chmod 755 "$copy"
    echo "== $source is out of reach of $tester: testing a copy in $copy"
    tar -C "$source" --exclude=./build -cf - . | tar -C "$copy" -xf -
    local status=0
    env -u TWINPRIMES_BUILD bash "$copy/scripts/test.sh" "$@" || status=$?
    TWINPRIMES_FAULT_PLACES_READY=0 bash "$copy/tests/faults/release-fault-disks.sh" \
        "$copy/build/windows/tests/faults/fault-places" || true
    rm -rf "$copy"
    return $status
}

# Gives the built trees to the account: the tests write into them, and Wine
# uses a prefix only when its owner runs it. The run command's own Wine
# prefix (build/run-wine) stays with whoever runs it.
hand_build_to_tester() {
    local build=$1 tree
    chown "$tester:$tester" "$build"
    for tree in native windows fuzz; do
        [ -e "$build/$tree" ] && chown -R "$tester:$tester" "$build/$tree"
    done
    # Debian's Wine notes in the prefix which folder of /tmp holds its
    # server; one that root made there is closed to the account, so the note
    # goes, and the account's first server makes a folder of its own.
    rm -f "$build"/windows/wineprefix*/wineserver
    return 0
}
