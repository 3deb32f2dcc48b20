"""The check inside a session, in the copy that the session made: the
unchanged copy's tests first (a test that fails without a fault would catch
every fault), then each chosen fault's line, then the last line. Each tree's
build and test output goes to build/mutants."""

import os
import sys
from pathlib import Path

from . import ctest_runs, session
from .faults import Steps, check_fault
from .readers import readers_of
from .results import passes, summary, tally
from .table import chosen, read_faults
from .trees import TREES, kinds_of

TABLE = "scripts/mutants.tsv"
LOG = "build/mutants"


class Builds:
    """The trees of the copy at root, rebuilt and tested as the test account."""

    def __init__(self, root, settings):
        self.root = root
        self.settings = settings
        self.log = os.path.join(root, LOG)
        os.makedirs(self.log, exist_ok=True)

    def rebuild(self, tree):
        command = ["cmake", "--build", "--preset", tree.preset, "-j", self.settings.jobs]
        return session.as_tester(self.root, command, self.log_of(f"{tree.name}.build")) == 0

    def run(self, tree, kind, output, args):
        """One ctest run of a tree's tests in a kind, into output; its text."""
        runner = ["scripts/wine-session.sh", tree.folder, kind, "--own-display"] if tree.in_wine else []
        command = ["timeout", str(ctest_runs.FAULT_TIMEOUT), *runner, "ctest",
                   "--preset", tree.preset, "-j", self.settings.jobs, *args]
        session.as_tester(self.root, command, output)
        return Path(output).read_text(encoding="utf-8", errors="replace")

    def tests_log(self, tree, kind, number=None):
        return self.log_of(f"{tree.name}.{kind}.tests" + (f".{number}" if number else ""))

    def test(self, tree, kind, args=(), number=None):
        """test_tree's answer for one run of a tree's tests in a kind."""
        output = self.tests_log(tree, kind, number)
        return ctest_runs.test_tree(lambda suffix, more: self.run(tree, kind, output + suffix, more),
                                    tree.name, args)

    def test_reader(self, tree, how, fault):
        return ctest_runs.test_reader(tree, how, kinds_of(tree, self.settings.kinds),
                                      lambda kind, args: self.test(tree, kind, args, fault.number))

    def log_of(self, name):
        return os.path.join(self.log, name)


def say(line, stream=sys.stdout):
    print(line, file=stream, flush=True)


def unchanged_copy_passes(builds, kinds):
    """Whether every tree passes its tests in every kind without a fault;
    says which does not, with the end of its output."""
    for tree in TREES:
        for kind in kinds_of(tree, kinds):
            failed = builds.test(tree, kind)
            if failed:
                say(f"mutants: the {tree.name} tree ({kind}) fails without any fault: {failed}",
                    sys.stderr)
                log = Path(builds.tests_log(tree, kind)).read_text(encoding="utf-8", errors="replace")
                say("\n".join(log.splitlines()[-40:]), sys.stderr)
                return False
    return True


def run_check(root, settings):
    """The check in the session's copy at root; its exit status."""
    builds = Builds(root, settings)
    kinds = ", then in ".join(session.kind_names(root, settings.kinds))
    say(f"== mutants: the Windows tests run in {kinds}")
    say("== mutants: the unchanged copy's tests")
    if not unchanged_copy_passes(builds, settings.kinds):
        return 1
    steps = Steps(readers=lambda file: readers_of(file, root, TREES),
                  rebuild=builds.rebuild, test=builds.test_reader)
    with open(os.path.join(root, TABLE), encoding="utf-8", errors="surrogateescape") as table:
        faults = chosen(read_faults(table), settings.only, settings.shard, settings.shards)
    lines = []
    for fault in faults:
        lines.append(check_fault(fault, root, steps))
        say(lines[-1])
    caught, counted = tally(lines)
    say(summary(caught, counted))
    return 0 if passes(caught, counted) else 1
