"""Many real runs, each ended at a random moment of the working day, often while a developer holds the
machine's lock or brews: every run ends with status 0 within a second of the request and prints nothing.

Each lane draws its waits from a seed of its own, written below for CTest; seeds.py tells how to run
others by hand, and a failure names the lane's seed.
"""

import random
import threading
import time
import unittest

from desktop import Desktop
from seeds import VARIABLE, chosen_seeds

# One for each lane. A seed given by hand seeds the first lane, and the next numbers the others.
SEEDS = (1625820242, 87234101, 2718281828, 3141592653, 1414213562)
LANES = len(SEEDS)
RUNS_PER_LANE = 10
LONGEST_WAIT = 6.0
EXIT = 0


class RobustnessTest(unittest.TestCase):
    def test_ending_at_random_moments(self):
        seeds = chosen_seeds(SEEDS)
        if len(seeds) == 1:
            seeds = [seeds[0] + lane for lane in range(LANES)]
        failures = []
        lanes = [threading.Thread(target=self.run_lane, args=(lane, seed, failures))
                 for lane, seed in enumerate(seeds)]
        for lane in lanes:
            lane.start()
        for lane in lanes:
            lane.join()
        self.assertEqual(failures, [], "runs that did not end cleanly")

    def run_lane(self, lane, seed, failures):
        """One desktop, runs one after another, each closed by the close box or by File > Exit."""
        print(f"lane {lane}: {VARIABLE}={seed}", flush=True)
        chance = random.Random(seed)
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
                        failures.append(f"lane {lane} ({VARIABLE}={seed}) run {run}, {way} after {wait:.2f} s: {failure}")
                        if program and program.process.poll() is None:
                            program.process.kill()
                            program.process.wait()
        except AssertionError as failure:
            failures.append(f"lane {lane} ({VARIABLE}={seed}): {failure}")


if __name__ == "__main__":
    unittest.main()
