"""The private desktop run as a program, as bench/run uses it: the command runs on a display of its own
with a window manager, its exit status comes back, and nothing of the desktop is left behind."""

import os
import subprocess
import sys
import unittest

SCRIPT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "private_desktop.py")


def run_on_private_desktop(*command):
    return subprocess.run([sys.executable, SCRIPT, *command], capture_output=True, text=True, timeout=60)


class PrivateDesktopTest(unittest.TestCase):
    def test_command_runs_under_a_window_manager_and_its_status_comes_back(self):
        result = run_on_private_desktop("sh", "-c", 'wmctrl -m >/dev/null && echo "$DISPLAY" && exit 3')
        self.assertEqual(result.returncode, 3, f"the command's own status; stderr {result.stderr!r}")
        display = result.stdout.strip()
        self.assertRegex(display, r"^:\d+$")
        self.assertNotEqual(display, os.environ.get("DISPLAY"), "a display of its own")
        self.assertEqual(subprocess.run(["xdpyinfo", "-display", display], capture_output=True).returncode, 1,
                         "the display is gone once the command has ended")

    def test_no_command_is_a_usage_error(self):
        result = run_on_private_desktop()
        self.assertEqual(result.returncode, 2)
        self.assertIn("usage", result.stderr)


if __name__ == "__main__":
    unittest.main()
