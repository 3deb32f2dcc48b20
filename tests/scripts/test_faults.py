"""One fault's line, from fake build and test steps: caught, not caught,
stale, unbuilt, unreached and equivalent rows, and the file set back."""

import os
import tempfile
import unittest

from mutation.faults import Steps, check_fault
from mutation.readers import INPUT, OBJECT
from mutation.table import Fault
from mutation.trees import Tree

FIRST = Tree("first", "first", "build/first", used_by_others=True)
SECOND = Tree("second", "second", "build/second", in_wine=True)
SOURCE = "int sum(int a, int b) { return a + b; }\n"


def fault(text="a + b", replacement="a - b", seen="sums wrong", file="core/sum.cpp"):
    return Fault(7, file, text, replacement, seen)


class FakeTrees:
    """Builds and tests that note what the file held at each step."""

    def __init__(self, path, readers, unbuilt=(), catching=None):
        self.path = path
        self.readers = readers
        self.unbuilt = unbuilt
        self.catching = catching or {}
        self.made = []

    def held(self):
        with open(self.path) as f:
            return "fault" if f.read() != SOURCE else "unchanged"

    def rebuild(self, tree):
        self.made.append(("build", tree.name, self.held()))
        return tree.name not in self.unbuilt

    def test(self, tree, how, fault):
        self.made.append(("test", tree.name, how, self.held()))
        return self.catching.get(tree.name, "")

    def steps(self):
        seconds = iter([100.0, 112.6])
        return Steps(readers=lambda file: self.readers, rebuild=self.rebuild, test=self.test,
                     clock=lambda: next(seconds))


class CheckFault(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = folder.name
        self.path = os.path.join(self.root, "core/sum.cpp")
        os.makedirs(os.path.dirname(self.path))
        with open(self.path, "w") as f:
            f.write(SOURCE)

    def test_rows_left_out_build_nothing(self):
        cases = [
            (fault(seen="equivalent: no user sees it"),
             "equivalent  #7 core/sum.cpp: equivalent: no user sees it"),
            (fault(text="a * b"), "stale       #7 core/sum.cpp: sums wrong (its text is not found once)"),
            (fault(text="a"), "stale       #7 core/sum.cpp: sums wrong (its text is not found once)"),
            (fault(file="core/gone.cpp"),
             "stale       #7 core/gone.cpp: sums wrong (its text is not found once)"),
        ]
        for row, line in cases:
            with self.subTest(line):
                trees = FakeTrees(self.path, [(FIRST, OBJECT)])
                self.assertEqual(check_fault(row, self.root, trees.steps()), line)
                self.assertEqual(trees.made, [])

    def test_runs_of_the_readers(self):
        cases = [
            ("caught by the first reader", [(FIRST, OBJECT), (SECOND, OBJECT)], (), {"first": "A.b (Failed)"},
             "caught      #7 core/sum.cpp: sums wrong — in 12 s by first: A.b (Failed)",
             [("build", "first", "fault"), ("test", "first", OBJECT, "fault"),
              ("build", "first", "unchanged")]),
            ("caught by the second", [(FIRST, OBJECT), (SECOND, INPUT)], (),
             {"second": "(win32) package.x (Failed)"},
             "caught      #7 core/sum.cpp: sums wrong — in 12 s by second: (win32) package.x (Failed)",
             [("build", "first", "fault"), ("test", "first", OBJECT, "fault"),
              ("build", "second", "fault"), ("test", "second", INPUT, "fault"),
              ("build", "first", "unchanged")]),
            ("not caught", [(SECOND, OBJECT)], (), {},
             "NOT CAUGHT  #7 core/sum.cpp: sums wrong — in 12 s",
             [("build", "second", "fault"), ("test", "second", OBJECT, "fault")]),
            ("unbuilt", [(FIRST, OBJECT), (SECOND, OBJECT)], ("first",), {},
             "unbuilt     #7 core/sum.cpp: sums wrong (does not build; see core/sum.cpp)",
             [("build", "first", "fault"), ("build", "first", "unchanged")]),
            ("unreached", [], (), {},
             "unreached   #7 core/sum.cpp: sums wrong (no tree's build or tests read it)", []),
        ]
        for name, readers, unbuilt, catching, line, made in cases:
            with self.subTest(name):
                trees = FakeTrees(self.path, readers, unbuilt, catching)
                self.assertEqual(check_fault(fault(), self.root, trees.steps()), line)
                self.assertEqual(trees.made, made)
                self.assertEqual(trees.held(), "unchanged")

    def test_removal_by_blanks_and_the_file_back_after_a_failed_step(self):
        seen = []

        def test(tree, how, row):
            with open(self.path) as f:
                seen.append(f.read())
            raise KeyboardInterrupt
        steps = Steps(readers=lambda file: [(SECOND, OBJECT)], rebuild=lambda tree: True, test=test)
        with self.assertRaises(KeyboardInterrupt):
            check_fault(fault(text=" + b", replacement=" "), self.root, steps)
        self.assertEqual(seen, ["int sum(int a, int b) { return a ; }\n"])
        with open(self.path) as f:
            self.assertEqual(f.read(), SOURCE)


if __name__ == "__main__":
    unittest.main()
