#!/usr/bin/env python3
"""Checks, before the page's program is linked, the two lists of functions its build is given.

The Asyncify list (demangled names, "*" matching any run of characters): the functions on the
road of the modal wait. The optimiser looks the list up after inlining, so it only warns, and
about names that were merely inlined as well as about names that no longer exist: a renamed
function would silently drop out of the list and the modal wait would break at run time. Each
line must match a function the object files and libraries define.

The catching list (mangled names): the only functions whose catch clauses catch; everywhere
else an exception passes straight through, which keeps the calls of the rest of the program
direct instead of each going through a JavaScript wrapper. A renamed function would silently
stop catching, and a new catch elsewhere would never catch: each line must name a function
the objects define, and every function in the sources that holds a catch must be in the list.

usage: check_function_lists.py ASYNCIFY_LIST CATCHING_LIST NM --sources SOURCE_DIR...
           --objects OBJECT_OR_LIBRARY...
"""

import pathlib
import re
import subprocess
import sys

# Symbol types llvm-nm gives a defined function: global, local, weak.
FUNCTION_TYPES = {"T", "t", "W", "w"}


def defined_functions(nm, files):
    """The functions the files define: each mangled name with its demangled form. llvm-nm lists
    the symbols twice in their tables' own order (no sorting), once demangled, so that the two
    listings pair line by line."""

    def listing(*options):
        return subprocess.run([nm, *options, "--no-sort", "--defined-only", *files],
                              check=True, capture_output=True, text=True).stdout.splitlines()

    mangled, demangled = listing(), listing("--demangle")
    if len(mangled) != len(demangled):
        sys.exit(f"check_function_lists.py: {nm} lists the symbols differently when demangling")
    names = {}
    for line, demangled_line in zip(mangled, demangled):
        # "<address> <type> <name>"; a library's member headers and blank lines have no type.
        parts, demangled_parts = line.split(" ", 2), demangled_line.split(" ", 2)
        if len(parts) == 3 and parts[1] in FUNCTION_TYPES:
            names[parts[2]] = demangled_parts[2]
    return names


def entries(path):
    with open(path, encoding="utf-8") as listing:
        return [line.strip() for line in listing if line.strip()]


def matches(entry, names):
    if "*" not in entry:
        return entry in names
    pattern = re.compile(".*".join(re.escape(part) for part in entry.split("*")))
    return any(pattern.fullmatch(name) for name in names)


# A function's definition begins at the start of a line (the sources are clang-formatted):
# its qualified name is the last word before the parameters' parenthesis.
DEFINITION = re.compile(r"^[A-Za-z_][^;{}()]*?([A-Za-z_][\w:~]*)\s*\(")


def functions_that_catch(source_dirs):
    """The qualified names of the functions in the sources with a catch clause in them."""
    found = {}
    for folder in source_dirs:
        for path in sorted(pathlib.Path(folder).glob("*.cpp")):
            current = None
            for number, line in enumerate(path.read_text(encoding="utf-8").splitlines(), 1):
                definition = DEFINITION.match(line)
                if definition and not line.startswith(("namespace", "using", "return")):
                    current = definition.group(1)
                if re.search(r"\bcatch\s*\(", line.split("//", 1)[0]):
                    found.setdefault(current, f"{path}:{number}")
    return found


def qualified_name(demangled_name):
    """"TApplication::createFormImpl" of "TApplication::createFormImpl(std::...)"."""
    depth = 0
    for index, character in enumerate(demangled_name):
        if character == "<":
            depth += 1
        elif character == ">":
            depth -= 1
        elif character == "(" and depth == 0:
            return demangled_name[:index]
    return demangled_name


def main(argv):
    if len(argv) < 8 or argv[4] != "--sources" or "--objects" not in argv:
        sys.exit("\n".join(__doc__.strip().splitlines()[-2:]))
    asyncify_list, catching_list, nm = argv[1:4]
    split = argv.index("--objects")
    source_dirs, files = argv[5:split], argv[split + 1:]
    failures = []

    functions = defined_functions(nm, files)
    names = set(functions.values())
    for entry in entries(asyncify_list):
        if not matches(entry, names):
            failures.append(f"{asyncify_list}: no function of the program is named {entry!r}")

    catching = entries(catching_list)
    for entry in catching:
        if entry not in functions:
            failures.append(f"{catching_list}: no function of the program is named {entry!r}")
    listed = {qualified_name(functions[name]) for name in catching if name in functions}
    for function, place in functions_that_catch(source_dirs).items():
        if function not in listed:
            failures.append(f"{place}: {function} catches, but {catching_list} does not name it")

    for failure in failures:
        print(failure, file=sys.stderr)
    if failures:
        sys.exit(1)


if __name__ == "__main__":
    main(sys.argv)
