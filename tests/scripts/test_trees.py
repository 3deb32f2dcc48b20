"""The runs of each kind of tree: once for a tree outside Wine, once per
kind given for a tree in Wine, and only in its own kinds for a tree that
has them."""

import unittest

from mutation.trees import Tree, kinds_of


class TestKinds(unittest.TestCase):
    def test_runs_of_each_tree(self):
        given = ["win32", "win64"]
        cases = [
            ("outside Wine: one run, by the tree's name", Tree("first", "first", "build/first"), ["first"]),
            ("in Wine: each kind given", Tree("second", "second", "build/second", in_wine=True), given),
            ("its own kinds only", Tree("third", "third", "build/third", in_wine=True, own_kinds=("win64",)),
             ["win64"]),
        ]
        for name, tree, runs in cases:
            with self.subTest(name):
                self.assertEqual(kinds_of(tree, given), runs)


if __name__ == "__main__":
    unittest.main()
