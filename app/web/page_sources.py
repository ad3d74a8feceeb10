"""Which of the project's sources the page zener.html is made from, and their digest, which the
page carries (<meta name="zener-sources">): the committed docs/zener.html is the page of the tree
it stands in when its digest is the tree's. The digest is of the sources alone, never of what a
release's compiler or fonts make of them, so the same tree gives the same digest on every
release.

usage: page_sources.py [ROOT]   prints the digest of the tree at ROOT (default: this checkout)
"""

import hashlib
import os
import sys

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The folders whose every file goes into the page, the build's own description, and the tool
# that prints the texts the page's fonts are cut down to.
FOLDERS = ("app/core", "app/program", "app/web", "main_window", "detail_window", "pictures")
FILES = ("CMakeLists.txt", "tools/zener-texts.cpp", "tools/JsonString.h")


def source_files(root=ROOT):
    """The sources' paths relative to root, with "/" between folders, sorted; files and folders
    whose names start with "." and Python's caches are left out, as Git leaves them out."""
    found = [path for path in FILES if os.path.isfile(os.path.join(root, path))]
    for folder in FOLDERS:
        for at, folders, files in os.walk(os.path.join(root, folder)):
            folders[:] = [f for f in folders if not f.startswith(".") and f != "__pycache__"]
            for name in files:
                if not name.startswith(".") and not name.endswith("~"):
                    found.append(os.path.relpath(os.path.join(at, name), root).replace(os.sep, "/"))
    return sorted(found)


def digest(root=ROOT):
    """The sources' SHA-256, over each path and its bytes."""
    sha = hashlib.sha256()
    for path in source_files(root):
        with open(os.path.join(root, path), "rb") as f:
            data = f.read()
        sha.update(b"%s\0%d\0" % (path.encode(), len(data)))
        sha.update(data)
    return "sha256:" + sha.hexdigest()


if __name__ == "__main__":
    print(digest(sys.argv[1] if len(sys.argv) > 1 else ROOT))
