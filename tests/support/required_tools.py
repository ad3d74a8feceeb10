"""The programs a test needs beyond the build, named by tests/CMakeLists.txt in the test's
environment as ZENER_TEST_TOOLS (separated by spaces: programs on the PATH, absolute paths,
or py:MODULE for a module of the system's Python). When one is missing the test is reported
skipped (exit status 77, its SKIP_RETURN_CODE); with ZENER_REQUIRE_TOOLS=1 (tools/dev test,
which installs them all) it fails instead. The same rule as tests/support/RequiredTools.h.
"""

import os
import shutil
import subprocess
import sys

SKIP_EXIT_STATUS = 77


def missing_tools():
    missing = []
    for tool in os.environ.get("ZENER_TEST_TOOLS", "").split():
        if tool.startswith("py:"):
            present = subprocess.run(["/usr/bin/python3", "-c", "import " + tool[3:]],
                                     stdout=subprocess.DEVNULL,
                                     stderr=subprocess.DEVNULL).returncode == 0
        elif tool.startswith("/"):
            present = os.access(tool, os.X_OK)
        else:
            present = shutil.which(tool) is not None
        if not present:
            missing.append(tool)
    return missing


def exit_unless_tools():
    """Ends the test, skipped or failed, when a tool it needs is missing."""
    missing = missing_tools()
    if not missing:
        return
    required = os.environ.get("ZENER_REQUIRE_TOOLS") == "1"
    print("%s: this test needs %s, which %s not installed"
          % ("FAIL" if required else "SKIP", ", ".join(missing),
             "is" if len(missing) == 1 else "are"), file=sys.stderr)
    sys.exit(1 if required else SKIP_EXIT_STATUS)
