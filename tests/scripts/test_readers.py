"""Which trees read a file, from small fake build records of two trees."""

import os
import tempfile
import unittest

from mutation.readers import INPUT, OBJECT, readers_of
from mutation.trees import Tree

TREES = (Tree("first", "first-preset", "build/first"),
         Tree("second", "second-preset", "build/second"))

# Each record of the fixture, by its place in the checkout, and the files of
# the checkout it names.
RECORDS = {
    "build/first/core/CMakeFiles/core.dir/sum.cpp.o.d": ["core/sum.cpp", "core/sum.h"],
    "build/second/core/CMakeFiles/core.dir/sum.cpp.o.d": ["core/sum.cpp", "core/sum.h"],
    "build/second/core/CMakeFiles/core.dir/writer.cpp.obj.d": ["core/writer.cpp"],
    "build/second/CMakeFiles/Makefile.cmake": ["CMakeLists.txt", "package/make_archives.cmake",
                                               "core/writer.cpp"],
    "build/first/res/CMakeFiles/icon.dir/build.make": ["res/make_icon.py"],
    "build/second/app/CMakeFiles/app.dir/depend.make": ["app/app.rc"],
    "build/second/tests/CTestTestfile.cmake": ["scripts/run-test.sh"],
    # Not a record: what it names is read by no build.
    "build/first/notes.txt": ["core/unread.cpp"],
}


class ReadersOf(unittest.TestCase):
    def setUp(self):
        folder = tempfile.TemporaryDirectory()
        self.addCleanup(folder.cleanup)
        self.root = folder.name
        for record, files in RECORDS.items():
            path = os.path.join(self.root, record)
            os.makedirs(os.path.dirname(path), exist_ok=True)
            with open(path, "w") as f:
                f.write("".join(f"  {os.path.join(self.root, file)} \\\n" for file in files))

    def test_readers(self):
        cases = [
            ("core/sum.cpp", [("first", OBJECT), ("second", OBJECT)]),
            ("core/sum.h", [("first", OBJECT), ("second", OBJECT)]),
            ("core/writer.cpp", [("second", OBJECT)]),
            ("CMakeLists.txt", [("second", INPUT)]),
            ("res/make_icon.py", [("first", INPUT)]),
            ("app/app.rc", [("second", INPUT)]),
            ("scripts/run-test.sh", [("second", INPUT)]),
            ("package/make_zip.py", [("second", INPUT)]),
            ("core/unread.cpp", []),
            ("core/missing.cpp", []),
        ]
        for file, expected in cases:
            with self.subTest(file):
                found = readers_of(file, self.root, TREES)
                self.assertEqual([(tree.name, how) for tree, how in found], expected)


if __name__ == "__main__":
    unittest.main()
