"""The table in N shards at once, each a run of its own (its copy, builds,
Wine sessions and fault places), fault number k in shard k mod N. Their
fault lines are merged in table order under one summed last line; each
shard's other lines (its copy, its failures) come first, marked with it."""

import os
import re
import subprocess
import sys
import tempfile
from pathlib import Path

from .results import FAULT_LINE, SUMMARY_LINE, passes, summary, tally

# The variable that tells a shard its number, 0 to N - 1.
SHARD_VARIABLE = "TWINPRIMES_MUTANT_SHARD"


def number_of(line):
    return int(re.match(r"[^#]*#([0-9]+) ", line)[1])


def merge(outputs):
    """From each shard's output in shard order: its other lines marked with
    it and whether it finished; and all fault lines in table order."""
    heads, faults = [], []
    for shard, output in enumerate(outputs):
        lines = output.split("\n")[:-1] if output.endswith("\n") else output.split("\n")
        faults += [line for line in lines if FAULT_LINE.match(line)]
        marked = [f"[shard {shard}] {line}" for line in lines
                  if not FAULT_LINE.match(line) and not SUMMARY_LINE.match(line)]
        heads.append((marked, any(SUMMARY_LINE.match(line) for line in lines)))
    return heads, sorted(faults, key=number_of)


def run_shards(program, shards):
    """Runs program once per shard, side by side, and prints the merge;
    false when a shard did not finish or too few faults were caught."""
    with tempfile.TemporaryDirectory() as folder:
        outputs = [Path(folder, str(shard)) for shard in range(shards)]
        runs = [start_shard(program, shard, output) for shard, output in enumerate(outputs)]
        for run in runs:
            run.wait()
        texts = [output.read_text(encoding="utf-8", errors="surrogateescape") for output in outputs]
    return print_merge(*merge(texts))


def start_shard(program, shard, output):
    with open(output, "wb") as f:
        return subprocess.Popen(program, stdout=f, stderr=subprocess.STDOUT,
                                env=dict(os.environ, **{SHARD_VARIABLE: str(shard)}))


def print_merge(heads, faults):
    finished = True
    for shard, (marked, ended) in enumerate(heads):
        for line in marked:
            print(line, flush=True)
        if not ended:
            print(f"mutants: shard {shard} did not finish", file=sys.stderr, flush=True)
            finished = False
    for line in faults:
        print(line)
    caught, counted = tally(faults)
    print(summary(caught, counted))
    return finished and passes(caught, counted)
