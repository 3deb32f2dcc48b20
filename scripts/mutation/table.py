"""The fault table, scripts/mutants.tsv: a row per fault with its file, an
exact text found once in it, the replacement and what a user would see.
Columns are separated by tabs, and a run of tabs counts as one, so a
replacement that removes the text is written as blanks. Comment lines (#)
and blank lines are not numbered."""

import re
from dataclasses import dataclass

# What the last column of a fault that no user could see begins with.
EQUIVALENT = "equivalent:"


@dataclass(frozen=True)
class Fault:
    # The row's number among the faults, from 1: how the output and
    # TWINPRIMES_MUTANT_ONLY name it.
    number: int
    # The file, relative to the checkout.
    file: str
    # The exact text, and what it becomes.
    text: str
    replacement: str
    # What a user would see.
    seen: str

    @property
    def label(self):
        return f"#{self.number} {self.file}: {self.seen}"

    @property
    def equivalent(self):
        return self.seen.startswith(EQUIVALENT)


def split_row(line):
    """A row's four columns; missing ones are empty, and the last keeps any
    further tabs inside it."""
    columns = re.split("\t+", line.rstrip("\n").strip("\t"), maxsplit=3)
    return columns + [""] * (4 - len(columns))


def read_faults(lines):
    """The faults of the table's lines, numbered in table order."""
    faults = []
    for line in lines:
        file, text, replacement, seen = split_row(line)
        if file == "" or file.startswith("#"):
            continue
        faults.append(Fault(len(faults) + 1, file, text, replacement, seen))
    return faults


def chosen(faults, only, shard=None, shards=1):
    """The faults whose «#N file» matches the regular expression only and,
    in a shard k of shards, whose number is k modulo shards."""
    pattern = re.compile(only)
    return [fault for fault in faults
            if pattern.search(f"#{fault.number} {fault.file}")
            and (shard is None or fault.number % shards == shard)]
