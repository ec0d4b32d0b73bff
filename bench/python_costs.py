"""What the Python package adds to the library: paired timings in one
process, medians of the ratios.

  - sunheat.run(hours=N) to a DataFrame, against the library's columns
    entry filling six fresh float64 arrays of N (the extension's columns()
    call, which is sunheat_run_columns and nothing else);
  - sunheat.summary() of the exact run, against sunheat-model --summary's
    time less a process start (sunheat-model --version's).

    PYTHONPATH=build/release/python python3 bench/python_costs.py build/release/sunheat-model [N]
"""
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


if __name__ == "__main__":
    main()
