"""The private desktop run as a program, as bench/run uses it: the command runs on a display of its own
with a window manager, its exit status comes back, and nothing of the desktop is left behind."""

import os
import subprocess
import sys
import time
import unittest

MARK = "PERKAROO_TEST_MARK"
SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "private_desktop.py")


def run_on_private_desktop(*command):
    return subprocess.run([sys.executable, SCRIPT, *command], capture_output=True, text=True, timeout=60)


class PrivateDesktopTest(unittest.TestCase):
    def test_command_runs_under_a_window_manager_and_its_status_comes_back(self):
        # The command marks its server's root window, so that a server which another test starts
        # meanwhile on the freed display number is not taken for this one.
        mark = f"desktop-{os.getpid()}-{time.monotonic_ns()}"
        result = run_on_private_desktop("sh", "-c", f'wmctrl -m >/dev/null && xprop -root -f {MARK} 8s -set {MARK} '
                                                    f'{mark} && echo "$DISPLAY" && exit 3')
        self.assertEqual(result.returncode, 3, f"the command's own status; stderr {result.stderr!r}")
        display = result.stdout.strip()
        self.assertRegex(display, r"^:\d+$")
        self.assertNotEqual(display, os.environ.get("DISPLAY"), "a display of its own")
        found = subprocess.run(["xprop", "-display", display, "-root", MARK], capture_output=True, text=True)
        self.assertFalse(found.returncode == 0 and mark in found.stdout,
                         "the display is gone once the command has ended")

    def test_no_command_is_a_usage_error(self):
        result = run_on_private_desktop()
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage", result.stderr)


if __name__ == "__main__":
    unittest.main()
