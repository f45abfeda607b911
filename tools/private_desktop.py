"""A private X desktop: Xvfb with openbox on top, on a display of its own, in a temporary folder.

The end-to-end tests and the benchmarks both run the program on one. Every desktop gets a display
number picked by the X server itself, so several can run side by side, and everything it starts is
ended by its process id when it closes.

Run as a program, it starts a desktop, runs the command given on it and ends with that command's
exit status:  python3 tools/private_desktop.py COMMAND [ARGUMENT...]
"""

import os
import select
import shutil
import subprocess
import sys
import tempfile
import time

SCREEN_WIDTH, SCREEN_HEIGHT = 1280, 1024
POLL_INTERVAL = 0.05
TOOLS = ("Xvfb", "openbox", "wmctrl")


def wait_until(condition, timeout, expected, interval=POLL_INTERVAL):
    """Polls condition until it gives a true value, which is returned; fails after timeout seconds."""
    deadline = time.monotonic() + timeout
    while True:
        value = condition()
        if value:
            return value
        if time.monotonic() > deadline:
            raise AssertionError(f"expected {expected} within {timeout} s")
        time.sleep(interval)


class PrivateDesktop:
    """Xvfb at 1280x1024x24 with openbox, which reads its configuration from a private folder.

    title_font_size, when given, makes openbox draw its title bars with a font that large, so taller
    than its default of 20 pixels; otherwise it uses the system's default theme."""

    def __init__(self, title_font_size=None, tools=TOOLS):
        self.title_font_size = title_font_size
        self.tools = tools
        self.folder = tempfile.mkdtemp(prefix="perkaroo-desktop-")
        self.runtime_folder = os.path.join(self.folder, "runtime")
        self.processes = []
        self.display = None

    def __enter__(self):
        try:
            self.start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exception):
        self.close()

    def start(self):
        for tool in self.tools:
            if shutil.which(tool) is None:
                raise AssertionError(f"{tool} is needed on PATH (packages xvfb openbox xdotool wmctrl x11-utils)")
        os.mkdir(self.runtime_folder, 0o700)
        config_folder = os.path.join(self.folder, "config")
        os.mkdir(config_folder)
        if self.title_font_size:
            self.write_openbox_title_font(config_folder)
        self.start_server()
        # openbox runs the startup command once it has finished starting: a window mapped while it
        # still starts up may never be shown.
        ready = os.path.join(self.folder, "openbox-ready")
        self.spawn(["openbox", "--startup", f"touch {ready}"], "openbox", {"XDG_CONFIG_HOME": config_folder})
        wait_until(lambda: os.path.exists(ready), 10, "openbox to report that it has started")
        wait_until(lambda: self.run(["wmctrl", "-m"], check=False).returncode == 0, 10,
                   "openbox to manage the display")

    def write_openbox_title_font(self, config_folder):
        os.mkdir(os.path.join(config_folder, "openbox"))
        fonts = "".join(f'<font place="{place}"><size>{self.title_font_size}</size></font>'
                        for place in ("ActiveWindow", "InactiveWindow"))
        with open(os.path.join(config_folder, "openbox", "rc.xml"), "w") as rc:
            rc.write(f'<openbox_config xmlns="http://openbox.org/3.4/rc"><theme>{fonts}</theme></openbox_config>\n')

    def start_server(self):
        """Starts Xvfb, which keeps its screen as an image in the folder, and waits for its display number."""
        read_end, write_end = os.pipe()
        try:
            self.spawn(["Xvfb", "-displayfd", str(write_end), "-screen", "0",
                        f"{SCREEN_WIDTH}x{SCREEN_HEIGHT}x24", "-fbdir", self.folder, "-nolisten", "tcp",
                        "-noreset"], "xvfb", {}, pass_fds=(write_end,))
            os.close(write_end)
            write_end = None
            number = b""
            deadline = time.monotonic() + 10
            while not number.endswith(b"\n"):
                remaining = deadline - time.monotonic()
                if remaining <= 0 or not select.select([read_end], [], [], remaining)[0]:
                    raise AssertionError("expected Xvfb to report its display number within 10 s")
                chunk = os.read(read_end, 16)
                if not chunk:
                    raise AssertionError(f"Xvfb ended before it had a display: {self.log('xvfb')}")
                number += chunk
            self.display = ":" + number.decode().strip()
        finally:
            os.close(read_end)
            if write_end is not None:
                os.close(write_end)

    def screen_image_path(self):
        return os.path.join(self.folder, "Xvfb_screen0")

    def environment(self, extra):
        """This process's environment, on this display and with nothing that points at another desktop."""
        environment = {key: value for key, value in os.environ.items()
                       if key not in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY", "SESSION_MANAGER",
                                      "DBUS_SESSION_BUS_ADDRESS")}
        environment.update({"DISPLAY": self.display or "", "XDG_RUNTIME_DIR": self.runtime_folder})
        environment.update(extra)
        return environment

    def spawn(self, command, name, extra, **options):
        """Starts a long-running process whose output goes to files named after it."""
        with open(self.log_path(name, "out"), "wb") as out, open(self.log_path(name, "err"), "wb") as err:
            process = subprocess.Popen(command, stdin=subprocess.DEVNULL, stdout=out, stderr=err,
                                       env=self.environment(extra), **options)
        self.processes.append(process)
        return process

    def log_path(self, name, stream):
        return os.path.join(self.folder, f"{name}.{stream}")

    def log(self, name, stream="err"):
        with open(self.log_path(name, stream), "rb") as log:
            return log.read().decode(errors="replace")

    def run(self, command, check=True):
        """Runs an X tool on this display to its end."""
        result = subprocess.run(command, stdin=subprocess.DEVNULL, capture_output=True, text=True,
                                env=self.environment({}), timeout=20)
        if check and result.returncode != 0:
            raise AssertionError(f"{' '.join(command)} failed ({result.returncode}): {result.stderr.strip()}")
        return result

    def close(self):
        """Ends every process started here, the latest first, and removes the folder."""
        for process in reversed(self.processes):
            if process.poll() is None:
                process.terminate()
                try:
                    process.wait(timeout=5)
                except subprocess.TimeoutExpired:
                    process.kill()
                    process.wait()
        self.processes.clear()
        shutil.rmtree(self.folder, ignore_errors=True)


def main(command):
    if not command:
        print(f"usage: {sys.argv[0]} COMMAND [ARGUMENT...]", file=sys.stderr)
        return 2
    with PrivateDesktop() as desktop:
        return subprocess.run(command, env=desktop.environment({})).returncode


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
