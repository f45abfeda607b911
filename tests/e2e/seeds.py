"""The seeds of the tests that draw random input.

CTest runs each such test on the seeds written in it, the same on every run, so that a red run can be
replayed and a green tree stays green. By hand, PERKAROO_FUZZ_SEED=N runs seed N instead and
PERKAROO_FUZZ_SEED=random a fresh one; the tests print every seed they run.
"""

import os
import random

VARIABLE = "PERKAROO_FUZZ_SEED"


def chosen_seeds(written):
    """The seeds to run: the ones written in the test, or the one asked for by hand."""
    asked = os.environ.get(VARIABLE, "").strip()
    if not asked:
        return list(written)
    if asked == "random":
        return [random.randrange(2**32)]
    return [int(asked)]
