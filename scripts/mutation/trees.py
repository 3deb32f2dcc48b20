"""The build trees that the mutation check rebuilds and tests, in the order it
tries them: the first that catches a fault ends its run, so the cheap native
tree goes first. The one list of them: a tree more is an entry more."""

from dataclasses import dataclass


@dataclass(frozen=True)
class Tree:
    # How the check's lines and logs name the tree.
    name: str
    # Its configure, build and test preset (CMakePresets.json).
    preset: str
    # Its build folder, relative to the checkout.
    folder: str
    # Its tests run in a Wine session (scripts/wine-session.sh), once for
    # each kind of Windows prefix in turn.
    in_wine: bool = False
    # The only kinds its tests run in, whatever kinds the check is given (a
    # 64-bit program runs only on a 64-bit system); empty: the check's.
    own_kinds: tuple = ()
    # Other trees' tests run its programs (the Windows tests compare with the
    # native cache probe), so a build of it with a fault is redone at once.
    used_by_others: bool = False


TREES = (
    Tree("native", "native", "build/native", used_by_others=True),
    Tree("windows-cross", "windows-cross", "build/windows", in_wine=True),
    Tree("windows64-cross", "windows64-cross", "build/windows64", in_wine=True, own_kinds=("win64",)),
)


def kinds_of(tree, windows_kinds):
    """The runs of a tree's tests: one per kind of Windows prefix for a
    tree tested under Wine (its own kinds, if it has any), else one, named
    by the tree."""
    if not tree.in_wine:
        return [tree.name]
    return list(tree.own_kinds or windows_kinds)
