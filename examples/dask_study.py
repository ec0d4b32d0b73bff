"""A study across a grid of sites and filter settings on a Dask cluster:
the summary of every run, gathered into one table.

    python3 examples/dask_study.py                      # on this machine (a LocalCluster)
    python3 examples/dask_study.py tcp://scheduler:8786  # on a cluster: its scheduler's address
    python3 examples/dask_study.py ADDRESS --hours 87660 --csv study.csv --plot study.png

Every worker imports the same package (sunheat, installed or on its
PYTHONPATH); each run's summary is the same wherever it runs, since the
model's table is a function of its parameters alone.
"""
import argparse

import pandas
from distributed import Client, LocalCluster

import sunheat

LATITUDES = [-60, -40, -20, 0, 20, 40, 60, 80]
PROCESS_NOISES = [0.1, 0.5, 1, 2, 5]


def grid(hours):
    return [dict(latitude=latitude, process_noise=noise, hours=hours)
            for latitude in LATITUDES for noise in PROCESS_NOISES]


def summarise(parameters):
    # On the worker: one run's summary line as a dict of numbers.
    return sunheat.summary(**parameters)


def study(client, hours):
    runs = grid(hours)
    futures = client.map(summarise, runs, pure=False)
    return pandas.DataFrame(client.gather(futures))


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("scheduler", nargs="?", help="a scheduler's address; none starts a LocalCluster")
    parser.add_argument("--hours", type=int, default=87660)
    parser.add_argument("--csv", help="write the study's table here")
    parser.add_argument("--plot", help="draw the mean temperature against the latitude here (needs matplotlib)")
    arguments = parser.parse_args()
    if arguments.scheduler:
        client = Client(arguments.scheduler)
    else:
        client = Client(LocalCluster(host="127.0.0.1", dashboard_address=None))
    with client:
        table = study(client, arguments.hours)
    print(table[["latitude", "process_noise", "lowest_temperature", "highest_temperature", "mean_temperature"]])
    if arguments.csv:
        table.to_csv(arguments.csv, index=False)
    if arguments.plot:
        import matplotlib.pyplot as plot

        for noise, runs in table.groupby("process_noise"):
            plot.plot(runs["latitude"], runs["mean_temperature"], marker="o", label=f"Q = {noise}")
        plot.xlabel("latitude, degrees")
        plot.ylabel("mean temperature, K")
        plot.legend()
        plot.savefig(arguments.plot)


if __name__ == "__main__":
    main()
