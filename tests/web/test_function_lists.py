"""The build's check of the page's function lists (app/web/check_function_lists.py), on small
sources of known content: which functions hold a catch clause, and the qualified name of a
demangled signature, which is what the catching list is held against."""

import pathlib
import sys
import tempfile
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parents[2] / "app" / "web"))
import check_function_lists as check  # noqa: E402

SOURCE = """\
#include "Thing.h"

namespace {

// A helper that catches.
int parse(std::string_view text)
{
    try {
        return std::stoi(std::string(text));
    } catch (const std::exception &) {
        return 0;
    }
}

} // namespace

void Thing::run(const std::function<void()> &step) const
{
    step(); // a comment that says catch (...) is no catch clause
}

std::vector<int> Thing::all()
{
    return {};
}

void Thing::guard()
{
    try {
        run([] {});
    }
    catch (...) {
    }
}
"""


class FunctionListsTest(unittest.TestCase):

    def test_functions_that_catch(self):
        with tempfile.TemporaryDirectory() as folder:
            pathlib.Path(folder, "Thing.cpp").write_text(SOURCE, encoding="utf-8")
            pathlib.Path(folder, "Thing.h").write_text("void f() { try {} catch (...) {} }\n",
                                                       encoding="utf-8")
            found = check.functions_that_catch([folder])
        # Only .cpp files are read; a catch in a comment does not count.
        self.assertEqual(sorted(found), ["Thing::guard", "parse"])
        self.assertTrue(found["parse"].endswith("Thing.cpp:10"), found["parse"])
        self.assertTrue(found["Thing::guard"].endswith("Thing.cpp:32"), found["Thing::guard"])

    def test_qualified_name(self):
        cases = [
            ("invokeHandler(std::__2::function<void ()> const&)", "invokeHandler"),
            ("TApplication::createFormImpl(std::__2::unique_ptr<TForm, "
             "std::__2::default_delete<TForm> >)", "TApplication::createFormImpl"),
            ("Table<int (*)(char)>::at(int) const", "Table<int (*)(char)>::at"),
            ("reportCurrentException()", "reportCurrentException"),
        ]
        for demangled, expected in cases:
            with self.subTest(demangled=demangled):
                self.assertEqual(check.qualified_name(demangled), expected)

    def test_asyncify_patterns(self):
        names = {"TForm::ShowModal()", "std::__2::__function::__func<int>::operator()()"}
        self.assertTrue(check.matches("TForm::ShowModal()", names))
        self.assertTrue(check.matches("std::__2::__function::*", names))
        self.assertFalse(check.matches("TForm::Show()", names))
        self.assertFalse(check.matches("*Close*", names))


if __name__ == "__main__":
    unittest.main()
