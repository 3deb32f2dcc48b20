"""Which trees' builds read a file, from what each tree's build records: the
compiler's dependency file beside each object (*.d) names the sources and
headers an object is made of; CMake's lists name its own inputs
(CMakeFiles/Makefile.cmake), the build rules' sources and commands
(build.make, depend.make) and the tests' commands (CTestTestfile.cmake),
where a CMake file, the resource script or a script that a rule or a test
runs shows up. A file is found by its full path in the checkout."""

import fnmatch
import os

# A file that the build runs without naming it, and the file that runs it.
RUN_BY = {"package/make_zip.py": "package/make_archives.cmake"}

OBJECT_RECORDS = ("*.d",)
INPUT_RECORDS = ("Makefile.cmake", "build.make", "depend.make", "CTestTestfile.cmake")

# How a tree reads a file: an object depends on it, or the build reads it
# otherwise.
OBJECT = "object"
INPUT = "input"


def records_name(folder, patterns, path):
    """Whether a file below folder whose name matches one of patterns holds
    path."""
    needle = os.fsencode(path)
    for parent, _, names in os.walk(folder):
        for name in names:
            if any(fnmatch.fnmatchcase(name, p) for p in patterns):
                if holds(os.path.join(parent, name), needle):
                    return True
    return False


def holds(record, needle):
    try:
        with open(record, "rb") as f:
            return needle in f.read()
    except OSError:
        return False


def readers_of(file, root, trees):
    """The trees whose build reads file, in the trees' order, each with how
    it reads it."""
    readers = []
    for tree in trees:
        folder = os.path.join(root, tree.folder)
        if records_name(folder, OBJECT_RECORDS, os.path.join(root, file)):
            readers.append((tree, OBJECT))
        elif records_name(folder, INPUT_RECORDS, os.path.join(root, RUN_BY.get(file, file))):
            readers.append((tree, INPUT))
    return readers
