"""The real program on a private X desktop (Xvfb with openbox), driven from outside.

Every Desktop has a display of its own, so tests can run side by side; the desktop itself is the
one the benchmarks run on too, from tools/private_desktop.py.
"""

import os
import struct
import subprocess
import sys
import time

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools"))
from private_desktop import SCREEN_HEIGHT, SCREEN_WIDTH, TOOLS, PrivateDesktop, wait_until  # noqa: E402

# Client-area coordinates the program places its controls at.
STATUS_LINE_COUNT = 10
STATUS_LINE_LEFT, STATUS_LINE_TOP, STATUS_LINE_PITCH, STATUS_LINE_HEIGHT = 4, 4, 30, 24
BUTTON_LEFT, BUTTON_TOP, BUTTON_WIDTH, BUTTON_HEIGHT = 240, 400, 140, 24
STATUS_STRIP_HEIGHT = 18


def program_path():
    path = os.environ.get("PERKAROO_BINARY", "")
    if not os.access(path, os.X_OK):
        raise AssertionError(f"PERKAROO_BINARY must name the built program, got {path!r}")
    return path


class Framebuffer:
    """Reads the pixels of the screen from the XWD image that Xvfb keeps up to date in a file."""

    def __init__(self, path):
        self.path = path
        with open(path, "rb") as image:
            header = struct.unpack(">25I", image.read(100))
        header_size, depth, width, height = header[0], header[3], header[4], header[5]
        byte_order, bits_per_pixel, self.bytes_per_line, colour_count = header[7], header[11], header[12], header[19]
        if depth != 24 or bits_per_pixel != 32:
            raise AssertionError(f"expected a 24-bit screen with 32 bits per pixel, got {depth} and {bits_per_pixel}")
        self.width, self.height = width, height
        self.pixel_format = "<" if byte_order == 0 else ">"
        self.pixels_start = header_size + 12 * colour_count

    def region(self, left, top, width, height):
        """The rectangle's pixels (clipped to the screen) as rows of 0xRRGGBB values."""
        left, top = max(left, 0), max(top, 0)
        width, height = min(width, self.width - left), min(height, self.height - top)
        rows = []
        with open(self.path, "rb") as image:
            for y in range(top, top + height):
                image.seek(self.pixels_start + y * self.bytes_per_line + 4 * left)
                row = struct.unpack(f"{self.pixel_format}{width}I", image.read(4 * width))
                rows.append([pixel & 0xFFFFFF for pixel in row])
        return rows


def is_dark(pixel):
    return ((pixel >> 16) & 0xFF) + ((pixel >> 8) & 0xFF) + (pixel & 0xFF) < 3 * 128


class Desktop(PrivateDesktop):
    """The private desktop with what the tests use on it: the screen's pixels, the program, input.

    The screen is 1280x1024x24."""

    def __init__(self, title_font_size=None):
        super().__init__(title_font_size, tools=TOOLS + ("xdotool", "xwininfo", "xprop"))
        self.framebuffer = None

    def start(self):
        super().start()
        # The pointer starts in the screen's middle, where it would be drawn over a window's pixels.
        self.run(["xdotool", "mousemove", str(SCREEN_WIDTH - 1), str(SCREEN_HEIGHT - 1)])
        self.framebuffer = Framebuffer(self.screen_image_path())

    def launch(self, name="perkaroo", arguments=()):
        """Starts the program, with the arguments given on its command line, and waits for its main window."""
        process = self.spawn([program_path(), *arguments], name, {})
        return Perkaroo(self, process, name)

    def window_property(self, window, name):
        result = self.run(["xprop", "-id", str(window), name], check=False)
        text = result.stdout.strip()
        if result.returncode != 0 or not text.startswith(name + "(") or text.endswith("not found."):
            return None
        # "NAME(TYPE) = value", or "NAME(WINDOW): window id # 0x..." for a window.
        value = text.split(")", 1)[1].lstrip(" =:")
        return value.replace("window id #", "").strip()

    def click(self, x, y):
        """Clicks there, then parks the pointer in the screen's corner, off the pixels that tests look at."""
        self.run(["xdotool", "mousemove", str(x), str(y), "click", "1", "mousemove", str(SCREEN_WIDTH - 1),
                  str(SCREEN_HEIGHT - 1)])

    def key(self, name):
        self.run(["xdotool", "key", name])

    def usable_area_origin(self):
        """Top-left corner of the screen's usable area, as the window manager publishes it."""
        def work_area():
            text = self.run(["xprop", "-root", "_NET_WORKAREA"], check=False).stdout
            return text.partition("=")[2].strip()
        value = wait_until(work_area, 5, "the window manager to publish _NET_WORKAREA")
        left, top = (int(part) for part in value.split(",")[:2])
        return left, top

    def active_window(self):
        result = self.run(["xdotool", "getactivewindow"], check=False)
        return int(result.stdout) if result.returncode == 0 and result.stdout.strip() else None


class Geometry:
    """A window's own rectangle (inside the frame) in screen coordinates, from xwininfo."""

    def __init__(self, text):
        values = {}
        for line in text.splitlines():
            key, _, value = line.strip().partition(":")
            values[key] = value.strip()
        self.x = int(values["Absolute upper-left X"])
        self.y = int(values["Absolute upper-left Y"])
        self.width = int(values["Width"])
        self.height = int(values["Height"])

    def __repr__(self):
        return f"{self.width}x{self.height}+{self.x}+{self.y}"


class Perkaroo:
    """The running program, its main window, and what a user sees and does on it."""

    def __init__(self, desktop, process, name):
        self.desktop = desktop
        self.process = process
        self.name = name
        try:
            self.window = wait_until(self.find_main_window, 15, "the program's visible main window")
        except AssertionError as failure:
            raise AssertionError(f"{failure}; its windows: {self.describe_windows()}; stderr: {self.stderr()!r}")

    def own_windows(self):
        """The visible windows of this process (by _NET_WM_PID); Qt's invisible helpers are left out."""
        result = self.desktop.run(["xdotool", "search", "--onlyvisible", "--pid", str(self.process.pid)],
                                  check=False)
        return [int(window) for window in result.stdout.split()]

    def describe_windows(self):
        """Each window of the process, shown or not, with its map state, for a failure message."""
        result = self.desktop.run(["xdotool", "search", "--pid", str(self.process.pid)], check=False)
        states = []
        for window in result.stdout.split():
            info = self.desktop.run(["xwininfo", "-id", window], check=False).stdout
            state = next((line.split(":", 1)[1].strip() for line in info.splitlines() if "Map State" in line), "?")
            states.append(f"{hex(int(window))} {state}")
        return ", ".join(states) or "none"

    def find_main_window(self):
        self.check_running()
        for window in self.own_windows():
            if self.desktop.window_property(window, "WM_TRANSIENT_FOR") is None and not self.is_override_redirect(
                    window):
                return window
        return None

    def check_running(self):
        if self.process.poll() is not None:
            raise AssertionError(f"the program ended with status {self.process.returncode} "
                                 f"while it was expected to run; stderr: {self.stderr()!r}")

    def stderr(self):
        return self.desktop.log(self.name, "err")

    def stdout(self):
        return self.desktop.log(self.name, "out")

    def title(self, window=None):
        return self.desktop.run(["xdotool", "getwindowname", str(window or self.window)]).stdout.rstrip("\n")

    def geometry(self, window=None):
        return Geometry(self.desktop.run(["xwininfo", "-id", str(window or self.window)]).stdout)

    def frame_extents(self):
        """Left, right, top and bottom of the window manager's frame, once openbox has set them."""
        value = wait_until(lambda: self.desktop.window_property(self.window, "_NET_FRAME_EXTENTS"), 5,
                           "openbox to set _NET_FRAME_EXTENTS on the main window")
        return tuple(int(part) for part in value.split(","))

    def content_region(self, left, top, width, height):
        content = self.geometry()
        return self.desktop.framebuffer.region(content.x + left, content.y + top, width, height)

    def menu_bar_height(self):
        """Rows from the content's top to the menu bar's bottom line, found by looking at the pixels
        once the window has painted them (a slow build may show the window before it paints)."""
        def bottom_line():
            content = self.geometry()
            column = [row[0] for row in self.content_region(content.width - 20, 0, 1, 60)]
            return next((y + 1 for y in range(1, len(column)) if column[y] != column[0]), None)
        return wait_until(bottom_line, 10, "the menu bar's bottom line in the content's first 60 rows")

    def client_origin(self):
        """Screen position of the client area's top-left corner, below the menu bar."""
        content = self.geometry()
        return content.x, content.y + self.menu_bar_height()

    def client_rect(self):
        """Screen rectangle (left, top, width, height) of the client area: below the menu bar, above the strip."""
        content = self.geometry()
        left, top = self.client_origin()
        return left, top, content.width, content.y + content.height - STATUS_STRIP_HEIGHT - top

    def menu_title_centres(self):
        """Screen centres of the menu bar's titles, from the dark text pixels in its rows."""
        content = self.geometry()
        height = self.menu_bar_height() - 1
        rows = self.content_region(0, 0, content.width, height)
        dark_columns = [x for x in range(content.width) if any(is_dark(row[x]) for row in rows)]
        groups = []
        for x in dark_columns:
            if groups and x - groups[-1][1] <= 6:
                groups[-1][1] = x
            else:
                groups.append([x, x])
        return [(content.x + (first + last) // 2, content.y + height // 2) for first, last in groups]

    def menu_titles(self):
        """Screen centres of the menu bar's titles, left to right, once it shows the two titles."""
        return wait_until(lambda: (lambda found: found if len(found) >= 2 else None)(self.menu_title_centres()),
                          5, "the menu bar to show the titles File and Help")

    def choose(self, menu, item_window_timeout=5):
        """Opens the menu at index menu of the menu bar with the mouse and clicks its one item.

        Gives the time just before the item was clicked."""
        self.desktop.click(*self.menu_titles()[menu])
        popup = wait_until(lambda: self.popup_window(), item_window_timeout, f"the popup of menu {menu}")
        geometry = self.geometry(popup)
        chosen_at = time.monotonic()
        self.desktop.click(geometry.x + geometry.width // 2, geometry.y + geometry.height // 2)
        return chosen_at

    def popup_window(self):
        for window in self.own_windows():
            if window != self.window and self.is_override_redirect(window):
                return window
        return None

    def message_box(self):
        """A visible box that belongs to the main window, or None."""
        for window in self.own_windows():
            if (window != self.window and not self.is_override_redirect(window)
                    and self.desktop.window_property(window, "WM_TRANSIENT_FOR") == hex(self.window)):
                return window
        return None

    def is_override_redirect(self, window):
        result = self.desktop.run(["xwininfo", "-id", str(window)], check=False)
        return "Override Redirect State: yes" in result.stdout

    def status_line_shows_text(self, index):
        """Whether status line index has dark text pixels, away from its frame and a caret at its start."""
        left, top = self.client_origin()
        rows = self.desktop.framebuffer.region(left + STATUS_LINE_LEFT + 10,
                                               top + STATUS_LINE_TOP + STATUS_LINE_PITCH * index + 6, 600, 12)
        return any(is_dark(pixel) for row in rows for pixel in row)

    def below_status_lines(self):
        """The client area's pixels between the last status line and the status strip, where the button is."""
        left, top, width, height = self.client_rect()
        band_top = STATUS_LINE_TOP + STATUS_LINE_PITCH * STATUS_LINE_COUNT
        return band_top, self.desktop.framebuffer.region(left + 2, top + band_top, width - 4, height - band_top)

    def button_box(self):
        """Screen rectangle (left, top, width, height) of whatever stands out below the status lines, or None."""
        band_top, rows = self.below_status_lines()
        background = rows[0][0]
        marked = [(x, y) for y, row in enumerate(rows) for x, pixel in enumerate(row) if pixel != background]
        if not marked:
            return None
        left, top = self.client_origin()
        xs = [x for x, _ in marked]
        ys = [y for _, y in marked]
        return (left + 2 + min(xs), top + band_top + min(ys), max(xs) - min(xs) + 1, max(ys) - min(ys) + 1)

    def button_pixels(self):
        box = self.button_box()
        return box and self.desktop.framebuffer.region(*box)

    def request_close(self):
        """Uses the close box: the window manager's close request to the main window."""
        self.desktop.run(["wmctrl", "-i", "-c", str(self.window)])

    def close_cleanly(self):
        """Uses the close box and checks that the program ends as it should."""
        requested_at = time.monotonic()
        self.request_close()
        self.assert_ends_cleanly(requested_at)

    def assert_ends_cleanly(self, requested_at, within=1.0):
        """The process has ended with status 0 within `within` seconds of requested_at, printing nothing.

        The bound holds for the sanitizer builds too: they end in some 40 ms at most, even on a close
        that comes as the window first shows."""
        try:
            self.process.wait(timeout=max(requested_at + within - time.monotonic(), 0.0))
        except subprocess.TimeoutExpired:
            raise AssertionError(f"expected the program to end within {within} s of the request; it still runs")
        status = self.process.returncode
        if status != 0:
            raise AssertionError(f"expected exit status 0, got {status}; stderr: {self.stderr()!r}")
        self.assert_printed_nothing()

    def assert_printed_nothing(self):
        if self.stderr() or self.stdout():
            raise AssertionError(f"expected no output; stderr: {self.stderr()!r}, stdout: {self.stdout()!r}")
