"""A handler that fails in the page: the program reports the failure in a message box headed
with the application's title, as the desktop program does, and goes on; nothing escapes to the
page as an uncaught error.

The failure is one the program itself checks for: "Detail" shows the Detail window modally, and
a modal wait that comes back before its window has closed is an error, thrown in the click's
handler. The test makes the wait come back at once (the page's pause of the program is
replaced by one that does not pause) and puts it back after."""

import time
import unittest

import pagetest
from pagetest import ZenerPage, ticks_within

BREAK_THE_WAIT = r"""
(() => {
  window.realHandleSleep = Asyncify.handleSleep;
  Asyncify.handleSleep = function () { return 0; };
})()
"""
MEND_THE_WAIT = "Asyncify.handleSleep = window.realHandleSleep"

MESSAGE = r"""
(() => {
  const box = document.querySelector('[role=alertdialog]');
  return box && { title: box.getAttribute('aria-label'),
                  text: box.querySelector('.text').textContent,
                  focused: box.contains(document.activeElement) };
})()
"""


class PageErrorTest(unittest.TestCase):

    def setUp(self):
        self.zener = ZenerPage()
        self.zener.wait_main([pagetest.scenes().one("")], "the 0 V scene")

    def tearDown(self):
        self.zener.close()

    def click(self, element_id):
        rect = self.zener.rect(element_id)
        self.zener.page.click(rect[0] + rect[2] / 2, rect[1] + rect[3] / 2)

    def test_failing_handler_is_reported_and_the_page_goes_on(self):
        zener, page = self.zener, self.zener.page
        started = time.monotonic()
        page.key("End")
        zener.wait_position(3)
        page.evaluate(BREAK_THE_WAIT)
        try:
            self.click("Button1")
            message = page.wait_for(lambda: page.evaluate(MESSAGE), "the message box")
        finally:
            page.evaluate(MEND_THE_WAIT)
        self.assertEqual(message["title"], "zener")  # the program's name, as on the desktop
        self.assertIn("the modal wait of Form2 returned before its end", message["text"])
        self.assertTrue(message["focused"], "the message box has the focus")
        zener.assert_no_errors(self)

        # OK closes it and gives the focus back to the button; the main window goes on: Tab
        # takes the focus on to the scroll bar, and Home shows the exact 0 V scene that Home
        # from 3 V gives.
        page.key("Enter")
        page.wait_for(lambda: not page.evaluate(MESSAGE), "the message box to close")
        page.wait_for(lambda: zener.focused_id() == "Button1", "the focus back on the button")
        page.key("Tab")
        page.wait_for(lambda: zener.focused_id() == "ScrollBar1", "the focus on the scroll bar")
        page.key("Home")

        def candidates():
            most = ticks_within(time.monotonic() - started)
            return pagetest.scenes().get(*["End tick:%d Home" % k for k in range(most + 1)])

        zener.wait_main(candidates, "the 0 V scene after the failure")
        zener.assert_no_errors(self)


if __name__ == "__main__":
    unittest.main()
