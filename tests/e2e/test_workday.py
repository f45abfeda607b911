"""A whole working day in real time: "Go home, guys!" pressed, everyone goes home, then the program is ended."""

import time
import unittest

from desktop import STATUS_LINE_COUNT, Desktop, wait_until

EXIT = 0
LONGEST_DAY_END = 60.0
# The machine's one lock serves developers in no fixed order, so some may still wait for
# their cups when the button is pressed; the day is pressed once this many hold one.
DEVELOPERS_WITH_CUPS = 5


class WorkdayTest(unittest.TestCase):
    def setUp(self):
        self.desktop = self.enterContext(Desktop())
        self.program = self.desktop.launch()

    def run_day(self, press, end):
        program = self.program
        wait_until(lambda: self.developers_with_cups() >= DEVELOPERS_WITH_CUPS, 30,
                   f"{DEVELOPERS_WITH_CUPS} developers to have taken their cups (their status lines showing text)",
                   interval=0.2)
        box = wait_until(program.button_box, 5, "the button below the status lines")
        working_look = program.button_pixels()

        # Every cup out is returned under the lock, 1 s each, and the last return holds the
        # machine 3 s more before the button goes: nothing faster is correct.
        shortest_day_end = self.developers_with_cups() + 3.0
        pressed_at = time.monotonic()
        press(box)
        wait_until(lambda: program.button_pixels() != working_look, 2,
                   "the button to change at once to its closing look (new label, disabled)")
        wait_until(lambda: program.button_box() is None, LONGEST_DAY_END,
                   "the button to be hidden once the last developer has returned his cup", interval=0.2)
        day_end = time.monotonic() - pressed_at
        self.assertGreaterEqual(day_end, shortest_day_end,
                                "seconds from the press to the hidden button: a return per cup out, at least 1 s "
                                "apart, the last holding the machine 3 s more")
        program.check_running()
        print(f"button hidden {day_end:.1f} s after the press")
        end()

    def developers_with_cups(self):
        """A developer's line shows text from the moment he takes his cup; none is returned before the press."""
        return sum(self.program.status_line_shows_text(index) for index in range(STATUS_LINE_COUNT))

    def click(self, box):
        left, top, width, height = box
        self.desktop.click(left + width // 2, top + height // 2)

    def press_return(self, _box):
        wait_until(lambda: self.desktop.active_window() == self.program.window, 5,
                   "the main window to be active, so it gets Return")
        self.desktop.key("Return")

    def choose_exit(self):
        self.program.assert_ends_cleanly(self.program.choose(EXIT))

    def test_click_on_the_button_then_file_exit(self):
        self.run_day(self.click, self.choose_exit)

    def test_return_then_close_box(self):
        self.run_day(self.press_return, self.program.close_cleanly)


if __name__ == "__main__":
    unittest.main()
