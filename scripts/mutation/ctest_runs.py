"""One tree's tests run for a fault, and what ctest's output says of them.

A test cut off at its time limit counts at once: each limit is several times
the slowest correct run on a loaded two-core machine, so a hanging fault
costs one limit, under a minute, not two. A test that failed otherwise is run
once more, and only one that fails twice counts: a test failing once by
chance (or a random test whose new seed misses the fault) cannot catch the
fault. The first run stops at its first failure; when none of its failures
came again, the tests that the stop left out have not run, so the tree's
tests run once more without stopping, under the same rule. The test command
reruns nothing."""

import re

from .readers import OBJECT

# A test's own time limit is its kind's (cmake/project-targets.cmake); a
# whole run of a tree's tests gets this many seconds.
FAULT_TIMEOUT = 300

# The tests of what a tree makes for its users from more than its objects:
# the ZIP unpacked, its program as Windows loads it, the icon. A fault in a
# file that no object depends on shows there most often: they run first.
SHIPPED = r"^(package|icon)\."

# ctest's line of a failed test after its list's head: «\t 12 - name (how)»;
# a parameterized test's name goes on after a blank: «  # GetParam() = …».
FAILED_HEAD = "The following tests FAILED:"
FAILED_LINE = re.compile(r"\t *[0-9]* - ([^ ]*).*\((.*)\)")
TIMEOUT_SUFFIX = " (Timeout)"


def ended(output):
    """Whether ctest got to its summary."""
    return re.search("tests passed|No tests were found", output) is not None


def failed_tests(output):
    """The tests that failed, a «name (how)» each, from ctest's output."""
    lines = output.split("\n")
    heads = [i for i, line in enumerate(lines) if line.startswith(FAILED_HEAD)]
    after = lines[heads[0]:] if heads else []
    return [f"{m[1]} ({m[2]})" for m in map(FAILED_LINE.fullmatch, after) if m]


def only_these(failed):
    """A ctest regular expression that matches exactly the tests named in
    failed, each «name (how)», and not those whose names go on."""
    names = [re.sub(r"([][\\.*+?^$()|])", r"\\\1", test.split(" (")[0]) for test in failed]
    return "^(" + "|".join(names) + ")( |$)"


def test_tree(run, tree_name, args=()):
    """The failures that count in one tree's run as the module's rule says,
    joined by blanks; "" when none does. run(suffix, args) runs the tests
    with ctest's further arguments, its output kept apart by suffix, and
    gives that output."""
    timed_out, failed = [], []
    for whole in ("", ".whole"):
        stop = [] if whole else ["--stop-on-failure"]
        output = run(whole, stop + list(args))
        if not ended(output):
            return f"(the {tree_name} tests did not end within {FAULT_TIMEOUT} s)"
        every = failed_tests(output)
        timed_out = [t for t in every if t.endswith(TIMEOUT_SUFFIX)]
        failed = [t for t in every if not t.endswith(TIMEOUT_SUFFIX)]
        if failed:
            again = run(whole + ".again", ["-R", only_these(failed)])
            if not ended(again):
                return f"(the {tree_name} tests run again did not end within {FAULT_TIMEOUT} s)"
            failed = failed_tests(again)
        if not every or timed_out or failed:
            break
    return " ".join(timed_out + failed)


def test_reader(tree, how, kinds, test):
    """The failures by which a tree that reads a fault's file catches it,
    "" when it does not: in each kind in turn, all its tests for an
    object's file, for another input the shipped ones first and then the
    others. test(kind, args) gives test_tree's answer for one run."""
    for kind in kinds:
        if how == OBJECT:
            failed = test(kind, [])
        else:
            failed = test(kind, ["-R", SHIPPED]) or test(kind, ["-E", SHIPPED])
        if failed:
            return f"({kind}) {failed}" if tree.in_wine else failed
    return ""
