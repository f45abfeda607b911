"""The main window as the window manager and a user see it: title, frame, controls, menus, close box."""

import time
import unittest

from desktop import (BUTTON_HEIGHT, BUTTON_LEFT, BUTTON_TOP, BUTTON_WIDTH, STATUS_LINE_COUNT, STATUS_LINE_HEIGHT,
                     STATUS_LINE_LEFT, STATUS_LINE_PITCH, STATUS_LINE_TOP, Desktop, wait_until)

CONTENT_WIDTH, CONTENT_HEIGHT = 640, 480
EXIT, ABOUT = 0, 1
# Options that Qt itself would read from a command line, and a stray word: the program takes no
# options, so a user who types them sees the window as it is without them.
QT_OPTIONS = ("-qwindowgeometry", "300x200+100+100", "-geometry", "300x200+100+100", "-reverse",
              "-qwindowtitle", "Other", "-title", "Other", "-style", "windows", "-platform", "offscreen", "stray")


class ProgramOnDesktop:
    """Starts the program afresh for each test on the class's desktop, with the class's arguments."""

    arguments = ()

    def setUp(self):
        self.program = self.desktop.launch(self.id().rsplit(".", 1)[-1], self.arguments)
        self.addCleanup(self.end_if_running)

    def show_and_dismiss_about(self, what):
        """Chooses Help > About..., checks the box's title and dismisses it with Return (its OK)."""
        self.program.choose(ABOUT)
        box = wait_until(self.program.message_box, 5, what)
        self.assertEqual(self.program.title(box), "Perkaroo")
        wait_until(lambda: self.desktop.active_window() == box, 5, "the About box to take the keyboard")
        self.desktop.key("Return")
        wait_until(lambda: self.program.message_box() is None, 5, "OK (Return) to dismiss the About box")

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
            self.show_and_dismiss_about(f"the About box, showing {showing + 1}")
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


class QtOptionsTest(WindowPlacement, unittest.TestCase):
    """The window, its menus and the office when Qt's own options stand on the command line."""

    arguments = QT_OPTIONS

    @classmethod
    def setUpClass(cls):
        cls.desktop = cls.enterClassContext(Desktop())

    def test_menus_read_left_to_right_the_lines_live_and_the_close_box_ends_it(self):
        first_title = self.program.menu_titles()[0]
        self.assertLess(first_title[0] - self.program.geometry().x, 40, "the first title at the menu bar's left edge")
        # The second title from the left is Help: its item shows the About box, where File's would end the program.
        self.show_and_dismiss_about("the About box from the second title's item")
        wait_until(lambda: sum(map(self.program.status_line_shows_text, range(STATUS_LINE_COUNT))) >= 2, 10,
                   "two developers to have written their status lines")
        self.program.close_cleanly()


if __name__ == "__main__":
    unittest.main()
