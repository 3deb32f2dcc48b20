"""One fault's run: put into its file, the trees that read the file rebuilt
and tested in turn until one catches it, and the file set back. The steps
that build and test are given, so that the rules here run without a build."""

import os
import time
from contextlib import contextmanager
from dataclasses import dataclass
from typing import Callable

from .results import (CAUGHT, EQUIVALENT, NOT_CAUGHT, STALE, UNBUILT, UNREACHED,
                      fault_line)


@dataclass
class Steps:
    # The trees whose build reads a file, each with how (readers.readers_of).
    readers: Callable
    # Rebuilds a tree; false when it does not build.
    rebuild: Callable
    # The failures by which a tree catches a fault, "" when none
    # (ctest_runs.test_reader): test(tree, how, fault).
    test: Callable
    # Seconds, for each fault's time.
    clock: Callable = time.monotonic


def encoded(text):
    return text.encode("utf-8", "surrogateescape")


def occurrences(path, text):
    """How often text occurs in the file, without overlaps."""
    with open(path, "rb") as f:
        return f.read().count(encoded(text))


@contextmanager
def fault_in(path, fault):
    """The file with the fault's text replaced, for the block's time; then
    the unchanged bytes again, with a new time, so that the next build
    compiles it again."""
    with open(path, "rb") as f:
        original = f.read()
    try:
        with open(path, "wb") as f:
            f.write(original.replace(encoded(fault.text), encoded(fault.replacement), 1))
        yield
    finally:
        with open(path, "wb") as f:
            f.write(original)
        os.utime(path)


def check_fault(fault, root, steps):
    """The fault's line."""
    if fault.equivalent:
        return fault_line(EQUIVALENT, fault.label)
    path = os.path.join(root, fault.file)
    if not os.path.isfile(path) or occurrences(path, fault.text) != 1:
        return fault_line(STALE, fault.label, " (its text is not found once)")
    readers = steps.readers(fault.file)
    if not readers:
        return fault_line(UNREACHED, fault.label, " (no tree's build or tests read it)")
    began = steps.clock()
    with fault_in(path, fault):
        built, by, tried = run_readers(fault, readers, steps)
    # The trees whose programs others' tests run are built again at once
    # without the fault, before a later fault runs those tests.
    for tree in tried:
        if tree.used_by_others:
            steps.rebuild(tree)
    if not built:
        return fault_line(UNBUILT, fault.label, f" (does not build; see {fault.file})")
    took = f" — in {int(steps.clock() - began)} s"
    if by:
        return fault_line(CAUGHT, fault.label, f"{took} by {by}")
    return fault_line(NOT_CAUGHT, fault.label, took)


def run_readers(fault, readers, steps):
    """The readers in turn, until one does not build or catches the fault:
    whether all built, «tree: failures» of the one that caught it, and the
    trees tried."""
    tried = []
    for tree, how in readers:
        tried.append(tree)
        if not steps.rebuild(tree):
            return False, "", tried
        failed = steps.test(tree, how, fault)
        if failed:
            return True, f"{tree.name}: {failed}", tried
    return True, "", tried
