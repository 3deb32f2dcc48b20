#!/usr/bin/env python3
"""How many realistic faults the tests catch. Each fault of scripts/mutants.tsv
(a file, an exact text, its replacement, what a user would see) is put into
a copy of the tree, one at a time, and the trees whose build reads that file
are rebuilt and their tests run, native first, until one tree catches it
(scripts/mutation/: which trees, what their builds read, how their tests
run). A fault in a file that no tree reads is "unreached". Prints a line per
fault with its time and the tests that caught it, and last `mutants: C
caught of T`; fails when fewer than 95 in 100 are caught, when none was
counted, when a shard did not finish or when the unchanged copy fails its
tests. Stale faults (text not found once), equivalent ones (no change a user
could see), unreached ones and those that do not build are not counted.
  TWINPRIMES_MUTANT_JOBS    parallel build and test jobs (default: all cores)
  TWINPRIMES_MUTANT_ONLY    a regular expression: only the faults whose «#N file» matches
  TWINPRIMES_MUTANT_KEEP    1: keep the copy with its builds and logs
  TWINPRIMES_MUTANT_KINDS   the kinds of Windows prefix the Windows tests run
                            in, in turn until one catches the fault (default
                            win32; "win32 win64" for both, at twice the cost)
  TWINPRIMES_MUTANT_SHARDS  N: N shards at once, each in a copy of its own
                            with its own builds, Wine sessions and fault
                            places, fault number k in shard k mod N; each uses
                            TWINPRIMES_MUTANT_JOBS jobs
"""

import os
import re
import sys
from dataclasses import dataclass
from pathlib import Path

sys.dont_write_bytecode = True  # no caches in the checkout

from mutation import session  # noqa: E402
from mutation.check import run_check  # noqa: E402
from mutation.shards import SHARD_VARIABLE, run_shards  # noqa: E402

ROOT = Path(__file__).resolve().parent.parent
PROGRAM = "scripts/mutants.py"
# How the session runs the check in its copy.
IN_SESSION = "--in-session"


@dataclass(frozen=True)
class Settings:
    """The check's settings, from the variables of its environment."""
    # Parallel build and test jobs, as cmake and ctest take them.
    jobs: str
    # The regular expression that chooses faults by «#N file».
    only: str
    # Whether the copy stays with its builds and logs.
    keep: bool
    # The kinds of Windows prefix the Wine trees' tests run in, in turn.
    kinds: tuple
    # How many shards run at once, and this run's shard (None when the
    # table is not sharded).
    shards: int
    shard: int | None


def settings_from(environment):
    def value(name, default):
        return environment.get(f"TWINPRIMES_MUTANT_{name}") or default
    shard = environment.get(SHARD_VARIABLE) or None
    settings = Settings(jobs=value("JOBS", str(len(os.sched_getaffinity(0)))),
                        only=value("ONLY", "."),
                        keep=value("KEEP", "0") == "1",
                        kinds=tuple(value("KINDS", "win32").split()),
                        shards=int(value("SHARDS", "1")),
                        shard=None if shard is None else int(shard))
    re.compile(settings.only)  # a wrong expression stops the check before its builds
    return settings


def main(arguments):
    for stream in (sys.stdout, sys.stderr):
        stream.reconfigure(encoding="utf-8", errors="surrogateescape")
    settings = settings_from(os.environ)
    if IN_SESSION in arguments:
        return run_check(str(ROOT), settings)
    if settings.shards > 1 and settings.shard is None:
        return 0 if run_shards([sys.executable, str(ROOT / PROGRAM)], settings.shards) else 1
    # The session's copy runs its own copy of this program.
    return session.run_in_session(str(ROOT), settings.jobs, settings.keep,
                                  [sys.executable, PROGRAM, IN_SESSION])


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
