"""The mutation check's parts (scripts/mutants.py): the fault table, the
trees, which trees read a file, ctest's runs, the shards, and the session of
the shell glue (scripts/common.sh) that builds and tests as the test account."""
