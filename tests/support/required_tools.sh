# Sourced by a shell test: the programs it needs beyond the build, named by tests/CMakeLists.txt
# in its environment as ZENER_TEST_TOOLS (separated by spaces). When one is missing the test ends
# skipped (exit status 77, its SKIP_RETURN_CODE); with ZENER_REQUIRE_TOOLS=1 (tools/dev test,
# which installs them all) it fails instead. The same rule as tests/support/RequiredTools.h.
zener_missing_tools=""
for zener_tool in ${ZENER_TEST_TOOLS:-}; do
    command -v "$zener_tool" >/dev/null 2>&1 || zener_missing_tools="$zener_missing_tools $zener_tool"
done
if [ -n "$zener_missing_tools" ]; then
    if [ "${ZENER_REQUIRE_TOOLS:-}" = 1 ]; then
        echo "FAIL: this test needs$zener_missing_tools, not installed" >&2
        exit 1
    fi
    echo "SKIP: this test needs$zener_missing_tools, not installed" >&2
    exit 77
fi
unset zener_missing_tools zener_tool
