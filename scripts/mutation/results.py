"""The check's lines of faults and its last line, `mutants: C caught of T`,
and the rule of its exit status: at least 95 in 100 of the counted faults
caught. Only caught and not-caught faults count; stale, equivalent,
unreached and unbuilt ones are left out."""

import re

CAUGHT = "caught"
NOT_CAUGHT = "NOT CAUGHT"
STALE = "stale"
UNBUILT = "unbuilt"
EQUIVALENT = "equivalent"
UNREACHED = "unreached"

# A fault's line: its word, blanks to a column, and its «#N».
FAULT_LINE = re.compile(r"(caught|NOT CAUGHT|stale|unbuilt|equivalent|unreached) +#[0-9]+ ")
SUMMARY_LINE = re.compile(r"mutants: [0-9]+ caught of")


def fault_line(word, label, more=""):
    """A fault's line: the word padded so that the labels line up."""
    return f"{word:<12}{label}{more}"


def tally(lines):
    """How many of the fault lines say caught, and how many count."""
    words = [FAULT_LINE.match(line)[1] for line in lines if FAULT_LINE.match(line)]
    return words.count(CAUGHT), words.count(CAUGHT) + words.count(NOT_CAUGHT)


def summary(caught, counted):
    return f"mutants: {caught} caught of {counted}"


def passes(caught, counted):
    return counted > 0 and caught * 100 >= counted * 95
