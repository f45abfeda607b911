"""Many real runs, each ended at a random moment of the working day, often while a developer holds the
machine's lock or brews: every run ends with status 0 within a second of the request and prints nothing.

Set PERKAROO_E2E_SEED to repeat a run's random waits; the seed used is printed.
"""

import os
import random
import threading
import time
import unittest

from desktop import Desktop

LANES = 5
RUNS_PER_LANE = 10
LONGEST_WAIT = 6.0
EXIT = 0


class RobustnessTest(unittest.TestCase):
    def test_ending_at_random_moments(self):
        seed = int(os.environ.get("PERKAROO_E2E_SEED", random.randrange(2**32)))
        print(f"PERKAROO_E2E_SEED={seed}", flush=True)
        failures = []
        lanes = [threading.Thread(target=self.run_lane, args=(lane, random.Random(seed + lane), failures))
                 for lane in range(LANES)]
        for lane in lanes:
            lane.start()
        for lane in lanes:
            lane.join()
        self.assertEqual(failures, [], f"runs that did not end cleanly (seed {seed})")

    def run_lane(self, lane, chance, failures):
        """One desktop, runs one after another, each closed by the close box or by File > Exit."""
        try:
            with Desktop() as desktop:
                for run in range(RUNS_PER_LANE):
                    wait = chance.uniform(0, LONGEST_WAIT)
                    by_menu = chance.random() < 0.5
                    way = "File > Exit" if by_menu else "close box"
                    program = None
                    try:
                        program = desktop.launch(f"run-{run}")
                        # The user's moment to end the program, not a wait for anything.
                        time.sleep(wait)
                        if by_menu:
                            program.assert_ends_cleanly(program.choose(EXIT))
                        else:
                            program.close_cleanly()
                    except AssertionError as failure:
                        failures.append(f"lane {lane} run {run}, {way} after {wait:.2f} s: {failure}")
                        if program and program.process.poll() is None:
                            program.process.kill()
                            program.process.wait()
        except AssertionError as failure:
            failures.append(f"lane {lane}: {failure}")


if __name__ == "__main__":
    unittest.main()
