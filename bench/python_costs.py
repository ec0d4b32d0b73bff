"""What the Python package adds to the library: paired timings in one
process, medians of the ratios.

  - sunheat.run(hours=N) to a DataFrame, against the library's columns
    entry filling six fresh float64 arrays of N (the extension's columns()
    call, which is sunheat_run_columns and nothing else);
  - sunheat.summary() of the exact run, against sunheat-model --summary's
    time less a process start (sunheat-model --version's);
  - what Ctrl-C costs: the columns entry as run() calls it (on a thread
    of its own, the stop flag read every hour) against the same call
    without either, into the same arrays (21 pairs, the order
    alternating).

    PYTHONPATH=build/release/python python3 bench/python_costs.py build/release/sunheat-model [N]
"""
import os
import statistics
import subprocess
import sys
import time

import numpy

import sunheat
from sunheat import _sunheat


def timed(call):
    start = time.perf_counter()
    call()
    return time.perf_counter() - start


def main():
    model = sys.argv[1]
    hours = int(sys.argv[2]) if len(sys.argv) > 2 else 2630000
    settings = [("hours", str(hours))]

    def columns():
        arrays = tuple(numpy.empty(hours, dtype=numpy.float64) for _ in range(6))
        _sunheat.columns(settings, arrays)

    ratios = []
    for _ in range(9):
        a = timed(lambda: sunheat.run(hours=hours))
        b = timed(columns)
        ratios.append(a / b)
    print(f"run(hours={hours}) to a DataFrame against the columns entry: median {statistics.median(ratios):.3f} "
          f"(min {min(ratios):.3f}, max {max(ratios):.3f}, 9 pairs)")

    ratios = []
    for _ in range(9):
        a = timed(sunheat.summary)
        program = timed(lambda: subprocess.run([model, "--summary"], check=True, capture_output=True))
        start_up = timed(lambda: subprocess.run([model, "--version"], check=True, capture_output=True))
        ratios.append(a / (program - start_up))
    print(f"summary() against sunheat-model --summary less its start: median {statistics.median(ratios):.3f} "
          f"(min {min(ratios):.3f}, max {max(ratios):.3f}, 9 pairs)")

    # The same six arrays for both, filled before: the pair differs in the
    # thread and the flag alone, not in fresh memory's first touches.
    arrays = tuple(numpy.empty(hours, dtype=numpy.float64) for _ in range(6))
    _sunheat.columns(settings, arrays)

    def without_stop():
        _sunheat.columns(settings, arrays)

    def with_stop():
        sunheat._interruptible(_sunheat.columns, settings, arrays)

    # On one core: a thread may otherwise run on another core than the
    # caller's, and two cores of a virtual machine differ by more than
    # what is measured here.
    if hasattr(os, "sched_setaffinity"):
        os.sched_setaffinity(0, {min(os.sched_getaffinity(0))})
    ratios = []
    for pair in range(21):
        if pair % 2:
            b = timed(without_stop)
            a = timed(with_stop)
        else:
            a = timed(with_stop)
            b = timed(without_stop)
        ratios.append(a / b)
    print(f"a run of {hours} hours interruptible (run()'s way) against the same run without a thread or flag: "
          f"median {statistics.median(ratios):.3f} (min {min(ratios):.3f}, max {max(ratios):.3f}, 21 pairs)")


if __name__ == "__main__":
    main()
