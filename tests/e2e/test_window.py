"""The main window as the window manager and a user see it: title, frame, controls, menus, close box."""

import time
import unittest

from desktop import (BUTTON_HEIGHT, BUTTON_LEFT, BUTTON_TOP, BUTTON_WIDTH, STATUS_LINE_COUNT, STATUS_LINE_HEIGHT,
                     STATUS_LINE_LEFT, STATUS_LINE_PITCH, STATUS_LINE_TOP, Desktop, wait_until)

CONTENT_WIDTH, CONTENT_HEIGHT = 640, 480
EXIT, ABOUT = 0, 1


class ProgramOnDesktop:
    """Starts the program afresh for each test on the class's desktop."""

    def setUp(self):
        self.program = self.desktop.launch(self.id().rsplit(".", 1)[-1])
        self.addCleanup(self.end_if_running)

    def end_if_running(self):
        if self.program.process.poll() is None:
            self.program.process.kill()
            self.program.process.wait()


class WindowPlacement(ProgramOnDesktop):
    """Where the window and its controls stand at start, whatever the window manager's frame."""

    def test_window_is_titled_framed_at_the_corner_and_active(self):
        self.assertEqual(self.program.title(), "Perkaroo")
        content = self.program.geometry()
        left, _, top, _ = self.program.frame_extents()
        self.assertEqual((content.width, content.height), (CONTENT_WIDTH, CONTENT_HEIGHT),
                         "content: menu bar, client area and status strip")
        self.assertEqual((content.x - left, content.y - top), self.desktop.usable_area_origin(),
                         "the frame's top-left corner at the usable area's")
        wait_until(lambda: self.desktop.active_window() == self.program.window, 5,
                   "the main window to be the active one without a click")
        self.program.close_cleanly()

    def test_every_control_stands_whole_at_its_creation_place(self):
        expected = {f"status line {index}": (STATUS_LINE_LEFT, STATUS_LINE_TOP + STATUS_LINE_PITCH * index,
                                             CONTENT_WIDTH - 8, STATUS_LINE_HEIGHT)
                    for index in range(STATUS_LINE_COUNT)}
        expected["button"] = (BUTTON_LEFT, BUTTON_TOP, BUTTON_WIDTH, BUTTON_HEIGHT)
        # The window is looked at again while it may still be mapping and painting, as a user's eye
        # would; what counts is what it settles on.
        seen = []

        def controls_in_place():
            seen.append((self.drawn_controls(), self.program.geometry(), self.program.client_rect()))
            return seen[-1][0] == expected

        try:
            wait_until(controls_in_place, 5, "every control drawn at its creation rectangle")
        except AssertionError:
            found, content, client = seen[-1]
            self.assertEqual(found, expected, f"left, top, width and height in client coordinates, as drawn; "
                                              f"content {content}, client area {client}")
        client_height = self.program.client_rect()[3]
        self.assertGreater(client_height, BUTTON_TOP + BUTTON_HEIGHT, "room below the button in the client area")
        self.program.close_cleanly()

    def drawn_controls(self):
        """Each status line's and the button's rectangle in client coordinates, by their pixels."""
        client_left, client_top, _, _ = self.program.client_rect()
        found = {f"status line {index}": self.status_line_box(index) for index in range(STATUS_LINE_COUNT)}
        box = self.program.button_box()
        found["button"] = box and (box[0] - client_left, box[1] - client_top, box[2], box[3])
        return found

    def status_line_box(self, index):
        """Left, top, width and height of status line index in client coordinates, by the pixels of its frame,
        or None while nothing is drawn there.

        Only the client area is looked at, so a line that the strip or the window's edge cuts off measures short."""
        client_left, client_top, client_width, client_height = self.program.client_rect()
        band_top = STATUS_LINE_TOP + STATUS_LINE_PITCH * index - 3
        band_height = min(STATUS_LINE_PITCH, client_height - band_top)
        rows = self.desktop.framebuffer.region(client_left, client_top + band_top, client_width, band_height)
        background = rows[0][0]
        middle = client_width // 2
        column = [y for y, row in enumerate(rows) if row[middle] != background]
        if not column:
            return None
        row = rows[(column[0] + column[-1]) // 2]
        marked = [x for x, pixel in enumerate(row) if pixel != background]
        return marked[0], band_top + column[0], marked[-1] - marked[0] + 1, column[-1] - column[0] + 1



class WindowTest(WindowPlacement, unittest.TestCase):
    """The window under openbox's default frame, with a title bar 20 pixels high."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(Desktop())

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



class TallTitleBarTest(WindowPlacement, unittest.TestCase):
    """The window under a frame whose title bar is twice as high as openbox's default."""

    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(Desktop(title_font_size=22))

    def test_frame_is_tall(self):
        self.assertGreaterEqual(self.program.frame_extents()[2], 40, "openbox's title bar with the large font")
        self.program.close_cleanly()


if __name__ == "__main__":
    unittest.main()
