"""Seeded random user input on the real program: clicks anywhere in the window, typing and pasting a
megabyte into the status lines, Return held down, quick double and triple presses of the button,
resizes from 1 x 1 to 4000 x 4000, the About box opened and dismissed, menus opened and left. Then the
close box: the program ends with status 0 within a second and prints nothing. A click on File > Exit
during the input is a legal end too.

CTest runs the seeds written below; seeds.py tells how to run another by hand. Each seed run prints
its seed, and so does a failure.
"""

import ctypes
import ctypes.util
import random
import subprocess
import sys
import time
import unittest
from contextlib import closing

from desktop import Desktop, wait_until
from seeds import VARIABLE, chosen_seeds

# 1625820242 and 87234101 once had the test click the About box's OK button in place of the window
# behind it.
SEEDS = (1625820242, 87234101, 2718281828)

# Client-area rectangles the program creates its controls with.
STATUS_LINE_COUNT = 10
STATUS_LINE_LEFT, STATUS_LINE_TOP, STATUS_LINE_PITCH, STATUS_LINE_HEIGHT = 4, 4, 30, 24
BUTTON_LEFT, BUTTON_TOP, BUTTON_WIDTH, BUTTON_HEIGHT = 240, 400, 140, 24

FUZZ_SECONDS = 15.0
MOST_PASTES = 3
MEGABYTE = 1 << 20
# Every key into a line that holds a megabyte makes the program lay the whole text out again.
KEYS_INTO_A_HUGE_LINE = 2
HELP = 1
# The program may still be working through earlier input (a pasted megabyte takes it a second or
# more) before it answers the next.
CATCH_UP = 60

CHARACTERS = "aZ7 !#(\u00e9\u00df\u20ac"
KEYS = ["BackSpace", "Delete", "Left", "shift+Right", "Home", "shift+End", "ctrl+a", "ctrl+z", "ctrl+x", "ctrl+c",
        "Escape"]

# Owns the X clipboard with a megabyte of text until it is ended; says "ready" once it does.
CLIPBOARD_OWNER = f"""
import sys, tkinter
root = tkinter.Tk()
root.withdraw()
piece = "Megabyte \\u00e9\\u00df\\u20ac "
root.clipboard_clear()
root.clipboard_append((piece * ({MEGABYTE} // len(piece) + 1))[:{MEGABYTE}])
root.update()
print("ready", flush=True)
root.mainloop()
"""


class PointerButtons:
    """Whether a pointer button is down, as the X server has it: Xlib's XQueryPointer on a connection of
    the test's own to the display."""

    MASKS = 0x1F00  # Button1Mask to Button5Mask

    def __init__(self, display_name):
        self.xlib = ctypes.CDLL(ctypes.util.find_library("X11") or "libX11.so.6")
        self.xlib.XOpenDisplay.argtypes = [ctypes.c_char_p]
        self.xlib.XOpenDisplay.restype = ctypes.c_void_p
        self.xlib.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        self.xlib.XDefaultRootWindow.restype = ctypes.c_ulong
        self.xlib.XQueryPointer.argtypes = [ctypes.c_void_p, ctypes.c_ulong] + [ctypes.c_void_p] * 7
        self.xlib.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.display = self.xlib.XOpenDisplay(display_name.encode())
        if not self.display:
            raise AssertionError(f"expected to open the display {display_name} with Xlib")
        self.root = self.xlib.XDefaultRootWindow(self.display)

    def any_down(self):
        windows = [ctypes.c_ulong() for _ in range(2)]
        coordinates = [ctypes.c_int() for _ in range(4)]
        mask = ctypes.c_uint()
        self.xlib.XQueryPointer(self.display, self.root, *map(ctypes.byref, windows + coordinates + [mask]))
        return bool(mask.value & self.MASKS)

    def close(self):
        self.xlib.XCloseDisplay(self.display)


def tk_is_there():
    return subprocess.run([sys.executable, "-c", "import tkinter"], capture_output=True).returncode == 0


class HostileInputTest(unittest.TestCase):
    def test_random_input_then_the_close_box(self):
        self.can_paste = tk_is_there()
        if not self.can_paste:
            print("no tkinter for this Python: the megabyte is not pasted", flush=True)
        for seed in chosen_seeds(SEEDS):
            with self.subTest(seed=seed):
                self.run_seed(seed)

    def run_seed(self, seed):
        print(f"{VARIABLE}={seed}", flush=True)
        self.chance = random.Random(seed)
        # The X connection closes before the display it is on.
        with Desktop() as desktop, closing(PointerButtons(desktop.display)) as buttons:
            self.desktop = desktop
            self.buttons = buttons
            self.program = desktop.launch()
            self.start_size = self.program.geometry()
            # Measured once on the painted window: after a resize the window may stay unpainted
            # for as long as the program is busy.
            self.menu_bar_height = self.program.menu_bar_height()
            titles = wait_until(lambda: (lambda found: found if len(found) >= 2 else None)(
                self.program.menu_title_centres()), 10, "the menu titles File and Help")
            self.titles = [(x - self.start_size.x, y - self.start_size.y) for x, y in titles[:2]]
            self.huge_lines = set()
            self.pastes = 0
            try:
                ended_by_exit = self.fuzz()
            except AssertionError as failure:
                raise AssertionError(f"{failure} ({VARIABLE}={seed})") from None
            if ended_by_exit:
                print("ended by File > Exit during the input", flush=True)
                self.assert_ended_cleanly(seed)
                return
            self.wait_until_the_program_has_caught_up()
            try:
                self.program.close_cleanly()
            except AssertionError as failure:
                raise AssertionError(f"{failure} ({VARIABLE}={seed})") from None

    def assert_ended_cleanly(self, seed):
        status = self.program.process.returncode
        self.assertEqual(status, 0, f"exit status; stderr {self.program.stderr()!r} ({VARIABLE}={seed})")
        self.program.assert_printed_nothing()

    def fuzz(self):
        """Random actions until the time is up; True when one of them ended the program (File > Exit)."""
        actions = [(self.click_anywhere, 30), (self.type_into_a_line, 25), (self.paste_a_megabyte, 4),
                   (self.hold_return, 3), (self.press_the_button_quickly, 3), (self.resize, 6),
                   (self.about_box, 4), (self.open_a_menu_and_leave_it, 10)]
        # Inputs that end the working day come only after a random moment, so that most of the
        # input meets the office at work.
        start = time.monotonic()
        self.day_may_end_at = start + FUZZ_SECONDS * self.chance.uniform(0.4, 0.9)
        while time.monotonic() < start + FUZZ_SECONDS:
            action = self.chance.choices([action for action, _ in actions], [weight for _, weight in actions])[0]
            print(f"{time.monotonic() - start:6.2f} s {action.__name__}", flush=True)
            action()
            if self.program.process.poll() is not None:
                return True
        return False

    def day_may_end(self):
        return time.monotonic() >= self.day_may_end_at

    def xdotool(self, *arguments):
        self.desktop.run(["xdotool", *map(str, arguments)])

    def at_client(self, x, y):
        content = self.program.geometry()
        return content.x + x, content.y + self.menu_bar_height + y

    def menu_title(self, menu):
        content = self.program.geometry()
        x, y = self.titles[menu]
        return content.x + x, content.y + y

    def click_at(self, x, y, button=1, repeat=1):
        self.xdotool("mousemove", x, y, "click", "--repeat", repeat, "--delay", 60, button)
        # openbox holds a press on the window it manages, and the pointer with it, until it has
        # focused and raised the window; keys and xdotool's pointer moves (warps) pass a held click,
        # which then reaches the program after them, its release where the pointer was warped to.
        # A mouse's own moves wait behind the click, so the next input waits for the release.
        wait_until(lambda: not self.buttons.any_down(), CATCH_UP, "openbox to let the click through")

    def wait_for_the_program(self):
        """Waits until the program has handled the input so far, which it may still be working through,
        or has ended (File > Exit). Qt notes the time of a key press on its window (_NET_WM_USER_TIME)
        as it reads the press, before its widgets get the input read with it, and reads a second press
        only after that."""
        for _ in range(2):
            before = self.latest_user_time()
            self.xdotool("key", "shift")
            wait_until(lambda: self.program.process.poll() is not None or self.latest_user_time() > before,
                       CATCH_UP, "the program to take a press of Shift")

    def latest_user_time(self):
        """The latest user input time that the program noted on any of its windows, shown or not: Qt
        notes it on the window it holds to have the keyboard, a menu or the About box among them, which
        may be hidden by then."""
        windows = self.desktop.run(["xdotool", "search", "--pid", str(self.program.process.pid)], check=False)
        times = (self.desktop.window_property(window, "_NET_WM_USER_TIME") for window in windows.stdout.split())
        return max((int(time) for time in times if time), default=0)

    def on_the_button(self, x, y):
        left, top = self.button_corner
        return left <= x < left + BUTTON_WIDTH and top <= y < top + BUTTON_HEIGHT

    def click_anywhere(self):
        """A click in the window's content: menu bar, status lines, button, background or status strip."""
        content = self.program.geometry()
        self.button_corner = self.at_client(BUTTON_LEFT, BUTTON_TOP)
        while True:
            x = content.x + self.chance.randrange(content.width)
            y = content.y + self.chance.randrange(content.height)
            if self.day_may_end() or not self.on_the_button(x, y):
                break
        self.click_at(x, y, button=3 if self.chance.random() < 0.1 else 1)
        self.leave_any_menu_sometimes()

    def click_a_line(self):
        line = self.chance.randrange(STATUS_LINE_COUNT)
        width = self.start_size.width - 2 * STATUS_LINE_LEFT
        self.click_at(*self.at_client(STATUS_LINE_LEFT + self.chance.randrange(width),
                                      STATUS_LINE_TOP + STATUS_LINE_PITCH * line + STATUS_LINE_HEIGHT // 2))
        return line

    def type_into_a_line(self):
        line = self.click_a_line()
        count = self.chance.randint(0, KEYS_INTO_A_HUGE_LINE) if line in self.huge_lines else self.chance.randint(1, 20)
        for _ in range(count):
            if self.chance.random() < 0.3:
                self.xdotool("key", self.chance.choice(KEYS))
            else:
                self.xdotool("type", "--delay", 5, self.chance.choice(CHARACTERS))

    def paste_a_megabyte(self):
        if not self.can_paste or self.pastes == MOST_PASTES:
            return self.type_into_a_line()
        self.pastes += 1
        # A fresh owner each time: a cut or copy in the program takes the clipboard over.
        owner = self.desktop.spawn([sys.executable, "-c", CLIPBOARD_OWNER], f"clipboard-{self.pastes}", {})
        wait_until(lambda: "ready" in self.desktop.log(f"clipboard-{self.pastes}", "out") or owner.poll() is not None,
                   10, "the clipboard to hold a megabyte")
        self.assertIsNone(owner.poll(), f"the clipboard owner ended: {self.desktop.log(f'clipboard-{self.pastes}')}")
        line = self.click_a_line()
        self.xdotool("key", "ctrl+v")
        self.huge_lines.add(line)

    def hold_return(self):
        if not self.day_may_end():
            return
        self.xdotool("keydown", "Return")
        time.sleep(self.chance.uniform(0.3, 1.5))  # how long the user holds the key
        self.xdotool("keyup", "Return")

    def press_the_button_quickly(self):
        if not self.day_may_end():
            return
        self.click_at(*self.at_client(BUTTON_LEFT + BUTTON_WIDTH // 2, BUTTON_TOP + BUTTON_HEIGHT // 2),
                      repeat=self.chance.choice([2, 3]))

    def resize(self):
        """A few sizes from 1 x 1 to 4000 x 4000, then back to the size it started with."""
        for _ in range(self.chance.randint(1, 4)):
            width, height = self.chance.choice([(1, 1), (4000, 4000), (1, 4000), (4000, 1),
                                                (self.chance.randint(1, 4000), self.chance.randint(1, 4000))])
            self.xdotool("windowsize", self.program.window, width, height)
        self.xdotool("windowsize", self.program.window, self.start_size.width, self.start_size.height)
        wait_until(lambda: self.has_start_size(), CATCH_UP, f"the window back at {self.start_size}")

    def has_start_size(self):
        geometry = self.program.geometry()
        return (geometry.width, geometry.height) == (self.start_size.width, self.start_size.height)

    def about_box(self):
        """Help > About... by mouse, input to the blocked main window, then OK by key."""
        item = self.program.geometry(self.open_menu(HELP))
        self.click_at(item.x + item.width // 2, item.y + item.height // 2)
        box = wait_until(self.program.message_box, CATCH_UP, "the About box after a click on Help > About...")
        for _ in range(self.chance.randint(0, 3)):
            self.click_beside(box)
        # openbox hands a click on the blocked main window to the modal box, so the box keeps the
        # keyboard and its key is pressed once.
        self.press_on_box(box, self.chance.choice(["Return", "Escape"]))

    def press_on_box(self, box, key):
        """The key once the box has the keyboard; the box must go, once the program is through
        the input before it."""
        def keyboard_or_gone():
            if self.keyboard_window() == box:
                return "keyboard"
            return None if box in self.program.own_windows() else "gone"
        state = wait_until(keyboard_or_gone, CATCH_UP, f"the About box {hex(box)} to have the keyboard")
        self.assertEqual(state, "keyboard", f"the About box {hex(box)} went before its key was pressed")
        self.xdotool("key", key)
        wait_until(lambda: box not in self.program.own_windows(), CATCH_UP, f"{key} to dismiss the About box")

    def dismiss_any_about_box(self):
        """Escape on every About box still up: a click at random may have chosen About in a menu
        left open."""
        while (box := self.program.message_box()) is not None:
            self.press_on_box(box, "Escape")

    def keyboard_window(self):
        result = self.desktop.run(["xdotool", "getwindowfocus"], check=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None

    def open_menu(self, menu):
        """Clicks the menu's title and gives its menu once it shows."""
        # A menu or box that the program shows late, for a click before, would take the click.
        self.wait_for_the_program()
        self.dismiss_any_about_box()
        self.leave_any_menu()
        self.click_at(*self.menu_title(menu))
        return wait_until(self.program.popup_window, CATCH_UP, f"menu {menu} to open on a click on its title")

    def click_beside(self, box):
        """A click on the main window's content where the box and its frame do not cover it: a click on
        the box would be the box's own, and may be on its OK button or its close button."""
        content = self.program.geometry()
        inside = self.program.geometry(box)
        extents = wait_until(lambda: self.desktop.window_property(box, "_NET_FRAME_EXTENTS"), 5,
                             "openbox to set _NET_FRAME_EXTENTS on the About box")
        frame_left, frame_right, frame_top, frame_bottom = (int(part) for part in extents.split(","))
        while True:
            x = content.x + self.chance.randrange(content.width)
            y = content.y + self.chance.randrange(content.height)
            if not (inside.x - frame_left <= x < inside.x + inside.width + frame_right
                    and inside.y - frame_top <= y < inside.y + inside.height + frame_bottom):
                break
        self.click_at(x, y)

    def open_a_menu_and_leave_it(self):
        self.wait_for_the_program()
        self.leave_any_menu()
        self.click_at(*self.menu_title(self.chance.randrange(2)))
        if self.chance.random() < 0.5:
            self.xdotool("key", "Escape")
        else:
            self.click_anywhere()
        self.leave_any_menu()

    def leave_any_menu_sometimes(self):
        if self.chance.random() < 0.7:
            self.leave_any_menu()

    def leave_any_menu(self):
        """Escape until no menu is open: the menu bar's titles are found by pixels, so none may cover them."""
        for _ in range(5):
            popup = self.program.popup_window()
            if popup is None:
                return
            self.xdotool("key", "Escape")
            # A menu opened from another one closes first and leaves that one open.
            wait_until(lambda: self.program.popup_window() != popup, CATCH_UP, "Escape to close the open menu")
        self.fail("five times Escape should close every menu")

    def wait_until_the_program_has_caught_up(self):
        """Opens the Help menu and leaves it: the program answers only after all the input before."""
        self.open_menu(HELP)
        self.xdotool("key", "Escape")
        wait_until(lambda: self.program.popup_window() is None, CATCH_UP, "Escape to close the Help menu")
        self.program.check_running()


if __name__ == "__main__":
    unittest.main()
