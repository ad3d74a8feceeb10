"""The program's script split in two as make_page.py splits it: the declarations its start-up
list names go into a first script, and the two scripts, run one after the other in one page,
do what the whole script did. What cannot be moved so stops the build. The functions the script
names nowhere else are left out. No browser: the system's Python and node, with Debian's
node-acorn finding the declarations."""

import json
import os
import pathlib
import subprocess
import sys
import unittest

ROOT = pathlib.Path(__file__).resolve().parents[2]
sys.path.insert(0, str(ROOT / "tests" / "support"))
import required_tools  # noqa: E402

required_tools.exit_unless_tools()

sys.path.insert(0, str(ROOT / "app" / "web"))
import make_page  # noqa: E402

# Where Debian keeps node's modules, acorn among them, as the page build has node look.
os.environ["NODE_PATH"] = os.pathsep.join(
    p for p in ("/usr/share/nodejs", os.environ.get("NODE_PATH", "")) if p)

# Runs each script given on standard input (a JSON list) in turn in one global scope, as a
# page runs its scripts, and prints what they logged.
RUN_IN_ONE_PAGE = r"""
const vm = require("vm");
const scripts = JSON.parse(require("fs").readFileSync(0, "utf8"));
const logged = [];
const page = vm.createContext({ log: (value) => logged.push(value) });
for (const script of scripts) vm.runInContext(script, page);
process.stdout.write(JSON.stringify(logged));
"""

# A script in emscripten's manner: a statement calls a function declared after it, a var
# holds an object of functions, and the script ends by starting the program.
SCRIPT = """var Module = typeof Module != "undefined" ? Module : {};
var early = helper(1);
function run() { return helper(2) + Page.twice(3); }
function helper(n) { return n * 10; }
var Page = { count: 0, names: ["a", "b"], twice: function (n) { Page.count++; return 2 * n; } };
function unused() { return "never"; }
var later = function () { return "later"; };
var started = run();
log([early, started, Page.count, later()]);
"""


def declarations(script):
    return make_page.script_declarations("node", script)


def run_in_one_page(*scripts):
    run = subprocess.run(["node", "-e", RUN_IN_ONE_PAGE], input=json.dumps(scripts),
                         capture_output=True, text=True, check=True)
    return json.loads(run.stdout)


class StartupScriptTest(unittest.TestCase):

    def test_declarations_found_at_the_top_level_only(self):
        found = [(d["kind"], d["name"], d["plain"]) for d in declarations(SCRIPT)]
        self.assertEqual(found, [("var", "Module", False), ("var", "early", False),
                                 ("function", "run", True), ("function", "helper", True),
                                 ("var", "Page", True), ("function", "unused", True),
                                 ("var", "later", True), ("var", "started", False)])
        d = declarations(SCRIPT)[3]
        self.assertEqual(SCRIPT[d["start"]:d["end"]], "function helper(n) { return n * 10; }")

    def test_moved_ahead_the_scripts_do_what_the_whole_did(self):
        whole = run_in_one_page(SCRIPT)
        self.assertEqual(whole, [[10, 26, 1, "later"]])
        first, rest = make_page.startup_first(SCRIPT, ["Page", "helper", "run"],
                                              declarations(SCRIPT))
        # In the script's own order, each whole, and gone from the rest.
        self.assertTrue(first.startswith("function run()"), first)
        self.assertLess(first.index("function helper"), first.index("var Page"))
        for name in ("function run(", "function helper(", "var Page ="):
            self.assertNotIn(name, rest)
        self.assertIn("function unused()", rest)
        self.assertEqual(run_in_one_page(first, rest), whole)

    def test_functions_named_nowhere_else_left_out(self):
        # dropped() is named only by caller_of_dropped(), which nothing names: both go, the
        # one once the other has gone. calls_itself() is named only in its own body and goes
        # too; in_a_string() is named in a string and stays.
        script = SCRIPT + """function dropped() { return 1; }
function caller_of_dropped() { return dropped(); }
function in_a_string() { return 2; }
var table = { name: "in_a_string" };
function calls_itself(n) { return n ? calls_itself(n - 1) : 0; }
"""
        pruned = make_page.without_unnamed_functions(script, declarations(script))
        for gone in ("function unused(", "function dropped(", "function caller_of_dropped(",
                     "function calls_itself("):
            self.assertNotIn(gone, pruned)
        for kept in ("function run(", "function helper(", "function in_a_string(",
                     "var later =", "var Page ="):
            self.assertIn(kept, pruned)
        self.assertEqual(run_in_one_page(pruned), run_in_one_page(SCRIPT))

    def test_refuses_what_cannot_be_moved(self):
        script = SCRIPT + "function helper(n) { return n; }\n"
        for names, source in ((["nothing"], SCRIPT),       # not declared
                              (["helper"], script),        # declared twice
                              (["started"], SCRIPT),       # set by running run()
                              (["Module"], SCRIPT)):       # reads what the page holds
            with self.subTest(names=names), self.assertRaises(SystemExit):
                make_page.startup_first(source, names, declarations(source))


if __name__ == "__main__":
    unittest.main(verbosity=2)
