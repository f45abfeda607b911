"""The main window as the window manager and a user see it: title, frame, controls, menus, close box."""

import time
import unittest

from desktop import (BUTTON_LEFT, BUTTON_TOP, BUTTON_WIDTH, STATUS_LINE_COUNT, STATUS_LINE_LEFT, STATUS_LINE_TOP, Desktop,
                     wait_until)

OUTER_WIDTH, OUTER_HEIGHT = 640, 480
EXIT, ABOUT = 0, 1


class WindowTest(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(Desktop())

    def setUp(self):
        self.program = self.desktop.launch(self.id().rsplit(".", 1)[-1])
        self.addCleanup(self.end_if_running)

    def end_if_running(self):
        if self.program.process.poll() is None:
            self.program.process.kill()
            self.program.process.wait()

    def settled_geometry(self):
        """The content geometry once the outer frame is 480 high, or a failure showing the last one seen."""
        left, right, top, bottom = self.program.frame_extents()
        seen = []

        def outer_size_reached():
            seen.append(self.program.geometry())
            return seen[-1].height + top + bottom == OUTER_HEIGHT

        try:
            wait_until(outer_size_reached, 5, "an outer frame 480 high")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; content {seen[-1]}, frame extents {left, right, top, bottom}")
        return seen[-1], (left, right, top, bottom)

    def test_window_is_titled_framed_at_the_corner_and_active(self):
        self.assertEqual(self.program.title(), "Perkaroo")
        content, (left, right, top, bottom) = self.settled_geometry()
        self.assertEqual((content.x - left, content.y - top), (0, 0), "outer frame's top-left corner on the screen")
        self.assertEqual(content.width, OUTER_WIDTH, "content width inside the side borders")
        self.assertEqual(content.height + top + bottom, OUTER_HEIGHT, "outer height with title bar and bottom edge")
        wait_until(lambda: self.desktop.active_window() == self.program.window, 5,
                   "the main window to be the active one without a click")
        self.program.close_cleanly()

    def test_controls_stand_at_their_creation_places(self):
        self.settled_geometry()
        client_x, client_y = self.program.client_origin()
        box = wait_until(self.program.button_box, 5, "the button below the status lines")
        found = {"first status line": self.first_status_line(client_x, client_y),
                 "button": (box[0] - client_x, box[1] - client_y, box[2])}
        expected = {"first status line": (STATUS_LINE_LEFT, STATUS_LINE_TOP, 632),
                    "button": (BUTTON_LEFT, BUTTON_TOP, BUTTON_WIDTH)}
        self.assertEqual(found, expected, "left, top and width in client coordinates")
        self.program.close_cleanly()

    def first_status_line(self, client_x, client_y):
        """Left, top and width of the first frame drawn in the client area, by its pixels."""
        rows = self.desktop.framebuffer.region(client_x, client_y, self.program.geometry().width, 40)
        background = rows[0][0]
        middle = len(rows[0]) // 2
        top = next(y for y, row in enumerate(rows) if row[middle] != background)
        row = rows[top + 12]
        marked = [x for x, pixel in enumerate(row) if pixel != background]
        return marked[0], top, marked[-1] - marked[0] + 1

    def test_close_box_ends_the_program_while_the_developers_work(self):
        wait_until(lambda: any(self.program.status_line_shows_text(index) for index in range(STATUS_LINE_COUNT)), 10,
                   "a developer at the machine (a status line showing text)")
        self.program.close_cleanly()

    def test_file_exit_ends_the_program(self):
        requested_at = self.program.choose(EXIT)
        self.program.assert_ends_cleanly(requested_at)

    def test_about_box_can_be_shown_again_and_the_program_runs_on(self):
        for showing in range(2):
            self.program.choose(ABOUT)
            box = wait_until(self.program.message_box, 5, f"the About box, showing {showing + 1}")
            self.assertEqual(self.program.title(box), "Perkaroo")
            wait_until(lambda: self.desktop.active_window() == box, 5, "the About box to take the keyboard")
            self.desktop.key("Return")
            wait_until(lambda: self.program.message_box() is None, 5, "OK (Return) to dismiss the About box")
            self.program.check_running()
            self.assertIn(self.program.window, self.program.own_windows(), "main window still visible")
        self.program.close_cleanly()


if __name__ == "__main__":
    unittest.main()
