"""ctest's output read, the exact-name regular expression, and the rule of
which failures of a tree's run count (a rerun, a whole run after a stop)."""

import re
import unittest

from mutation.ctest_runs import SHIPPED, failed_tests, only_these, test_reader, test_tree
from mutation.readers import INPUT, OBJECT
from mutation.trees import Tree

PASSED = "100% tests passed, 0 tests failed out of 3\n"


def failing(*lines):
    """ctest's end of a run in which the tests of lines failed."""
    return ("Start  1: Sum.adds\n1/3 Test  #1: Sum.adds ....***Failed    0.01 sec\n"
            "67% tests passed, 1 tests failed out of 3\n\n"
            "The following tests FAILED:\n" + "".join(f"\t{line}\n" for line in lines)
            + "Errors while running CTest\n")


class FailedTests(unittest.TestCase):
    def test_list(self):
        cases = [
            (PASSED, []),
            (failing("  1 - Sum.adds (Failed)"), ["Sum.adds (Failed)"]),
            (failing(" 12 - Wide/Parse.reads/3  # GetParam() = (\"1e3\", 1000) (Failed)",
                     "104 - e2e.Stop.ends (Timeout)",
                     "  7 - sanitized.Sum.adds (Subprocess aborted)"),
             ["Wide/Parse.reads/3 (Failed)", "e2e.Stop.ends (Timeout)",
              "sanitized.Sum.adds (Subprocess aborted)"]),
            ("\t  1 - Before.theList (Failed)\n" + failing("  2 - After.it (Failed)"),
             ["After.it (Failed)"]),
        ]
        for output, expected in cases:
            with self.subTest(expected):
                self.assertEqual(failed_tests(output), expected)


class OnlyThese(unittest.TestCase):
    def test_exact_names(self):
        regex = re.compile(only_these(["Sum.adds (Failed)", "Wide/Parse.reads/3 (Timeout)",
                                       "odd[1]+(x)|y^$ (Failed)"]))
        cases = [
            ("Sum.adds", True),
            ("Wide/Parse.reads/3  # GetParam() = 3", True),
            ("odd[1]+(x)|y^$", True),
            ("Sum.addsMore", False),
            ("sanitized.Sum.adds", False),
            ("SumXadds", False),
            ("Wide/Parse.reads/30", False),
            ("y", False),
        ]
        for name, matches in cases:
            with self.subTest(name):
                self.assertEqual(regex.search(name) is not None, matches)


class FakeRuns:
    """ctest's runs of a tree by their output's suffix, each giving an
    output; the runs made, with their arguments."""

    def __init__(self, outputs):
        self.outputs = outputs
        self.made = []

    def __call__(self, suffix, args):
        self.made.append((suffix, args))
        return self.outputs[suffix]


class TestTree(unittest.TestCase):
    def test_what_counts(self):
        once = failing("  1 - Sum.adds (Failed)")
        cases = [
            ("all pass", {"": PASSED}, "", [""]),
            ("a failure that comes again counts",
             {"": once, ".again": once}, "Sum.adds (Failed)", ["", ".again"]),
            ("a failure by chance runs the stopped tests, which pass",
             {"": once, ".again": PASSED, ".whole": PASSED}, "", ["", ".again", ".whole"]),
            ("a failure by chance runs the stopped tests, where another fails twice",
             {"": once, ".again": PASSED,
              ".whole": failing("  2 - Sum.carries (Failed)"),
              ".whole.again": failing("  2 - Sum.carries (Failed)")},
             "Sum.carries (Failed)", ["", ".again", ".whole", ".whole.again"]),
            ("a timeout counts without a rerun",
             {"": failing("  4 - Job.hangs (Timeout)")}, "Job.hangs (Timeout)", [""]),
            ("a timeout and a repeated failure both count",
             {"": failing("  1 - Sum.adds (Failed)", "  4 - Job.hangs (Timeout)"), ".again": once},
             "Job.hangs (Timeout) Sum.adds (Failed)", ["", ".again"]),
            ("a run that never ends counts",
             {"": "Start  1: Sum.adds\n"}, "(the first tests did not end within 300 s)", [""]),
            ("a rerun that never ends counts",
             {"": once, ".again": ""},
             "(the first tests run again did not end within 300 s)", ["", ".again"]),
        ]
        for name, outputs, counted, suffixes in cases:
            with self.subTest(name):
                runs = FakeRuns(outputs)
                self.assertEqual(test_tree(runs, "first", ["-R", "x"]), counted)
                self.assertEqual([suffix for suffix, _ in runs.made], suffixes)

    def test_arguments_of_each_run(self):
        once = failing("  1 - Sum.adds (Failed)")
        runs = FakeRuns({"": once, ".again": PASSED, ".whole": PASSED})
        test_tree(runs, "first", ["-E", "x"])
        self.assertEqual(runs.made, [("", ["--stop-on-failure", "-E", "x"]),
                                     (".again", ["-R", only_these(["Sum.adds (Failed)"])]),
                                     (".whole", ["-E", "x"])])


PLAIN = Tree("first", "first", "build/first")
WINE = Tree("second", "second", "build/second", in_wine=True)


class TestReader(unittest.TestCase):
    def test_runs_until_caught(self):
        shipped, others = ["-R", SHIPPED], ["-E", SHIPPED]
        cases = [
            ("an object's file runs all tests", PLAIN, OBJECT, ["first"],
             {("first", ()): "A.b (Failed)"}, "A.b (Failed)", [("first", ())]),
            ("another input runs the shipped tests first", PLAIN, INPUT, ["first"],
             {("first", tuple(shipped)): "package.unpacked (Failed)"},
             "package.unpacked (Failed)", [("first", tuple(shipped))]),
            ("then the others", PLAIN, INPUT, ["first"], {("first", tuple(others)): "A.b (Failed)"},
             "A.b (Failed)", [("first", tuple(shipped)), ("first", tuple(others))]),
            ("a tree in Wine names the kind, which ends the turns", WINE, OBJECT, ["win32", "win64"],
             {("win32", ()): "A.b (Failed)"}, "(win32) A.b (Failed)", [("win32", ())]),
            ("the kinds in turn", WINE, OBJECT, ["win32", "win64"], {("win64", ()): "A.b (Failed)"},
             "(win64) A.b (Failed)", [("win32", ()), ("win64", ())]),
            ("not caught", WINE, INPUT, ["win32"], {}, "",
             [("win32", tuple(shipped)), ("win32", tuple(others))]),
        ]
        for name, tree, how, kinds, answers, caught, asked in cases:
            with self.subTest(name):
                made = []

                def test(kind, args):
                    made.append((kind, tuple(args)))
                    return answers.get((kind, tuple(args)), "")
                self.assertEqual(test_reader(tree, how, kinds, test), caught)
                self.assertEqual(made, asked)


if __name__ == "__main__":
    unittest.main()
