"""Shards' outputs merged in table order, and the last line's rule."""

import unittest

from mutation.results import passes, tally
from mutation.shards import merge

SHARD_0 = """== the copy: a copy
caught      #2 a.cpp: seen — in 3 s by first: A.b (Failed)
stale       #10 a.cpp: seen (its text is not found once)
mutants: 1 caught of 1
"""
SHARD_1 = """== the copy: another copy
NOT CAUGHT  #11 b.cpp: a #5 in its text — in 9 s
equivalent  #1 b.cpp: equivalent: none
caught      #3 c.cmake: seen — in 4 s by second: (win32) package.x (Failed)
mutants: 1 caught of 2
"""
UNFINISHED = """== the copy: a third copy
mutants: the first tree (first) fails without any fault: A.b (Failed)
"""


class Merge(unittest.TestCase):
    def test_table_order_and_marks(self):
        heads, faults = merge([SHARD_0, SHARD_1, UNFINISHED])
        self.assertEqual([line[12:].split()[0] for line in faults],
                         ["#1", "#2", "#3", "#10", "#11"])
        self.assertEqual(heads, [
            (["[shard 0] == the copy: a copy"], True),
            (["[shard 1] == the copy: another copy"], True),
            (["[shard 2] == the copy: a third copy",
              "[shard 2] mutants: the first tree (first) fails without any fault: A.b (Failed)"],
             False),
        ])

    def test_tally_counts_caught_and_not_caught_only(self):
        _, faults = merge([SHARD_0, SHARD_1])
        self.assertEqual(tally(faults), (2, 3))


class Passes(unittest.TestCase):
    def test_rule(self):
        cases = [((19, 20), True), ((95, 100), True), ((94, 100), False), ((305, 306), True),
                 ((0, 1), False), ((0, 0), False)]
        for (caught, counted), expected in cases:
            with self.subTest(caught=caught, counted=counted):
                self.assertEqual(passes(caught, counted), expected)


if __name__ == "__main__":
    unittest.main()
