#!/usr/bin/env python3
"""Checks, before the page's program is linked, that every line of the Asyncify list names a
function the program defines.

The optimiser looks the list up after inlining, so it only warns, and about names that were
merely inlined as well as about names that no longer exist: a renamed function would silently
drop out of the list and the modal wait would break at run time. Here each line is looked up
among the functions the object files and libraries define, by their demangled names as the
list gives them; a line with "*" matches any run of characters there, as the optimiser reads
it. A line that matches none fails the build with its name.

usage: check_asyncify_list.py LIST NM OBJECT_OR_LIBRARY...
"""

import re
import subprocess
import sys

# Symbol types llvm-nm gives a defined function: global, local, weak.
FUNCTION_TYPES = {"T", "t", "W", "w"}


def defined_functions(nm, files):
    out = subprocess.run(
        [nm, "--demangle", "--defined-only", *files],
        check=True,
        capture_output=True,
        text=True,
    ).stdout
    names = set()
    for line in out.splitlines():
        # "<address> <type> <name>"; a library's member headers and blank lines have no type.
        parts = line.split(" ", 2)
        if len(parts) == 3 and parts[1] in FUNCTION_TYPES:
            names.add(parts[2])
    return names


def entries(path):
    with open(path, encoding="utf-8") as listing:
        return [line.strip() for line in listing if line.strip()]


def matches(entry, names):
    if "*" not in entry:
        return entry in names
    pattern = re.compile(".*".join(re.escape(part) for part in entry.split("*")))
    return any(pattern.fullmatch(name) for name in names)


def main(argv):
    if len(argv) < 4:
        sys.exit(__doc__.strip().splitlines()[-1])
    listing, nm, files = argv[1], argv[2], argv[3:]
    names = defined_functions(nm, files)
    missing = [entry for entry in entries(listing) if not matches(entry, names)]
    for entry in missing:
        print(f"{listing}: no function of the program is named {entry!r}", file=sys.stderr)
    if missing:
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv)
