"""Reading the fault table, and choosing faults by number, file and shard."""

import unittest

from mutation.table import chosen, read_faults


def rows(lines):
    return [(f.number, f.file, f.text, f.replacement, f.seen, f.equivalent)
            for f in read_faults(lines)]


class ReadFaults(unittest.TestCase):
    def test_rows(self):
        cases = [
            ("comments and blank lines are not numbered",
             ["# a comment\n", "\n", "\t\t\n", "a.cpp\tx\ty\tseen\n", "b.h\tp\tq\tr\n"],
             [(1, "a.cpp", "x", "y", "seen", False), (2, "b.h", "p", "q", "r", False)]),
            ("blanks as the replacement remove the text",
             ["a.cpp\t++i;\t \tnever counts\n"],
             [(1, "a.cpp", "++i;", " ", "never counts", False)]),
            ("a run of tabs is one separator",
             ["a.cpp\t\tx\t\t\ty\tseen\n"],
             [(1, "a.cpp", "x", "y", "seen", False)]),
            ("blanks inside a text are kept",
             ["a.cpp\t    if (a)\t    if (b)\tseen\n"],
             [(1, "a.cpp", "    if (a)", "    if (b)", "seen", False)]),
            ("the last column keeps its tabs and the last line needs no line end",
             ["a.cpp\tx\ty\tone\ttwo"],
             [(1, "a.cpp", "x", "y", "one\ttwo", False)]),
            ("an equivalent row is marked by its last column's start",
             ["a.cpp\tx\ty\tequivalent: no user sees it\n", "a.cpp\tx\ty\tnot equivalent: seen\n"],
             [(1, "a.cpp", "x", "y", "equivalent: no user sees it", True),
              (2, "a.cpp", "x", "y", "not equivalent: seen", False)]),
        ]
        for name, lines, expected in cases:
            with self.subTest(name):
                self.assertEqual(rows(lines), expected)


class Chosen(unittest.TestCase):
    faults = read_faults([f"{file}\tx\ty\tseen\n" for file in
                          ["a.cpp", "b.cpp", "a.cpp", "c.cmake"] + ["d.cpp"] * 8])

    def test_choice(self):
        cases = [
            (".", None, 1, list(range(1, 13))),
            ("#(1|3) ", None, 1, [1, 3]),
            ("#1 ", None, 1, [1]),
            ("a\\.cpp", None, 1, [1, 3]),
            (".", 0, 3, [3, 6, 9, 12]),
            (".", 2, 3, [2, 5, 8, 11]),
            ("d\\.cpp", 1, 2, [5, 7, 9, 11]),
        ]
        for only, shard, shards, numbers in cases:
            with self.subTest(only=only, shard=shard, shards=shards):
                self.assertEqual([f.number for f in chosen(self.faults, only, shard, shards)],
                                 numbers)


if __name__ == "__main__":
    unittest.main()
