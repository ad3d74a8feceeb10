"""What a screen reader finds in the page, through the protocol's Accessibility domain: the
scroll bar "Napětí" with its value text "0 V".."3 V" (read from the element itself, as the
protocol leaves aria-valuetext out), the button "Detail" with its enabled state, each window's
client area with the Czech description of what it shows, and a polite announcement of each
change of step."""

import unittest

import pagetest
from pagetest import ZenerPage


def ax_property(node, name):
    for p in node.get("properties", []):
        if p.get("name") == name:
            return p.get("value", {}).get("value")
    return None


def ax_text(node, field):
    return (node.get(field) or {}).get("value")


class PageAccessibilityTest(unittest.TestCase):

    @classmethod
    def setUpClass(cls):
        cls.zener = ZenerPage()

    def setUp(self):
        self.zener.restart()

    @classmethod
    def tearDownClass(cls):
        cls.zener.close()

    def scroll_bar_node(self):
        zener = self.zener
        node = zener.page.ax_node_of("#ScrollBar1")
        role = ax_text(node, "role") if node else None
        if role not in ("scrollbar", "slider"):
            # The value may sit on a control inside the element of that name.
            node = zener.page.ax_node_of(
                "#ScrollBar1 [role=scrollbar], #ScrollBar1 [role=slider],"
                " #ScrollBar1 input[type=range]")
        self.assertIsNotNone(node, "no accessible scroll bar")
        return node

    def polite_texts(self):
        """The texts of the page's polite live regions."""
        return self.zener.js(
            "return [...document.querySelectorAll('[aria-live=polite],[role=status]')]"
            ".filter(e => e.getAttribute('aria-live') !== 'off')"
            ".map(e => e.textContent.trim());")

    def test_steps_read_out(self):
        zener = self.zener
        scenes = pagetest.scenes()
        script = ""
        for position in (0, 1, 2, 3, 2, 0):
            with self.subTest(position=position):
                if position != 0 or script:
                    delta = position - zener.position()
                    action = "Home" if position == 0 else ("Right " * delta if delta > 0
                                                          else "Left " * -delta)
                    zener.play(action)
                    script = (script + " " + action).strip()
                facts = scenes.one(script).facts
                self.assertEqual(facts["position"], position)

                bar = self.scroll_bar_node()
                self.assertIn(ax_text(bar, "role"), ("scrollbar", "slider"))
                self.assertEqual(ax_text(bar, "name"), "Napětí")
                self.assertEqual(ax_property(bar, "orientation"), "horizontal")
                self.assertEqual(ax_text(bar, "value"), position)
                self.assertEqual(zener.value_text(), "%d V" % position)
                self.assertEqual(zener.js(
                    "return h.valueElement().getAttribute('aria-valuemin');"), "0")
                self.assertEqual(zener.js(
                    "return h.valueElement().getAttribute('aria-valuemax');"), "3")

                button = zener.page.ax_node_of("#Button1")
                self.assertEqual(ax_text(button, "role"), "button")
                self.assertEqual(ax_text(button, "name"), "Detail")
                self.assertEqual(bool(ax_property(button, "disabled")), not facts["button"])

                form = zener.page.ax_node_of("#Form1")
                self.assertIsNotNone(form, "no accessible #Form1")
                self.assertEqual(ax_text(form, "description"), facts["description"])
                if script:
                    zener.page.wait_for(lambda: facts["description"] in " ".join(
                        self.polite_texts()), "a polite announcement of the step")

    def test_detail_window_described(self):
        zener = self.zener
        zener.play("End")
        x, y, w, h = zener.client_rect("Button1")
        zener.page.click(x + w / 2, y + h / 2)
        zener.page.wait_for(lambda: zener.shown("Form2"), "the Detail window")
        facts = pagetest.scenes().one("End detail").facts
        form = zener.page.ax_node_of("#Form2")
        self.assertIsNotNone(form, "no accessible #Form2")
        self.assertTrue(facts["detailDescription"])
        self.assertEqual(ax_text(form, "description"), facts["detailDescription"])
        dialog = zener.js(
            "let e = document.getElementById('Form2');"
            " while (e && e.getAttribute('role') !== 'dialog' && e.tagName !== 'DIALOG')"
            " e = e.parentElement; return e ? (e.getAttribute('aria-modal') === 'true' ||"
            " e.tagName === 'DIALOG') : false;")
        self.assertTrue(dialog, "the Detail window is no modal dialog to a screen reader")
        zener.page.key("Escape")
        zener.page.wait_for(lambda: not zener.shown("Form2"), "the Detail window to close")


if __name__ == "__main__":
    pagetest.main()
