"""The shell glue of scripts/common.sh, which the test command shares: the
session of a check (a copy of the checkout that the test account can read,
the installs, both trees built and handed to the account, the fault places,
all undone when the session ends) and running a command as that account."""

import os
import subprocess

COMMON = "scripts/common.sh"

# A session around the command given: the check runs in a copy of the
# checkout, kept afterwards when asked; build_trees builds with the check's
# jobs. The session ends, and its trap undoes it, when the command ends.
SESSION = """
set -euo pipefail
root=$1
source "$root/scripts/common.sh"
jobs=$2
keep=$3
shift 3
use_copy
start_session
if [ "$keep" = 1 ]; then copy=""; fi
build_trees
"$@"
"""


def run_in_session(root, jobs, keep, command):
    """Runs command (relative paths from the copy's root) in a session of
    the checkout at root; its exit status."""
    return subprocess.run(["bash", "-c", SESSION, "session", root, jobs,
                           "1" if keep else "0", *command]).returncode


def as_tester(root, command, output):
    """Runs command from root as the test account when run as root, its
    output and errors into the file output; its exit status."""
    with open(output, "wb") as f:
        return subprocess.run(["bash", "-c", 'source "$0"; as_tester "$@"',
                               os.path.join(root, COMMON), *command],
                              cwd=root, stdout=f, stderr=subprocess.STDOUT).returncode


def kind_names(root, kinds):
    """The name common.sh gives each kind of Windows prefix."""
    names = subprocess.run(["bash", "-c", 'source "$0"; for k; do kind_name "$k"; done',
                            os.path.join(root, COMMON), *kinds],
                           cwd=root, capture_output=True, text=True, check=True)
    return names.stdout.splitlines()
