"""The Dask study on a real cluster on this machine: a scheduler and two
workers, each its own process on 127.0.0.1, the 40-run grid of
examples/dask_study.py; every summary equal to the same run alone, and
the study completing with the same numbers when a worker is killed
midway.

    dask_study_test.py SOURCE_DIR   (the package on PYTHONPATH)
"""
import os
import signal
import socket
import subprocess
import sys
import time

EXAMPLES = os.path.join(os.path.abspath(sys.argv[1]), "examples")
sys.path.insert(0, EXAMPLES)

try:
    from distributed import Client  # noqa: E402
except ImportError:
    print("dask's distributed is not installed (Debian: python3-distributed): skipped")
    sys.exit(77)

import dask_study  # noqa: E402
import sunheat  # noqa: E402

HOURS = 87660


def free_port():
    with socket.socket() as probe:
        probe.bind(("127.0.0.1", 0))
        return probe.getsockname()[1]


def start(arguments):
    # The workers import the example's module, as its own runs do.
    environment = dict(os.environ)
    environment["PYTHONPATH"] = os.pathsep.join(filter(None, [EXAMPLES, os.environ.get("PYTHONPATH")]))
    return subprocess.Popen([sys.executable, "-m", *arguments], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                            start_new_session=True, env=environment)


def stop(process):
    if process.poll() is None:
        os.killpg(process.pid, signal.SIGKILL)
    process.wait()


def main():
    if sys.argv[2:] == ["--broken"]:
        # Seen to fail: a worker that gives other numbers than the run alone.
        dask_study.summarise = lambda parameters: dict(sunheat.summary(**parameters), mean_temperature=0.0)
    port = free_port()
    address = f"tcp://127.0.0.1:{port}"
    scheduler = start(["distributed.cli.dask_scheduler", "--host", "127.0.0.1", "--port", str(port),
                       "--dashboard-address", ":0", "--no-show"])
    workers = []
    try:
        for _ in range(2):
            workers.append(start(["distributed.cli.dask_worker", address, "--host", "127.0.0.1", "--nworkers", "1",
                                  "--nthreads", "1", "--no-dashboard", "--death-timeout", "60"]))
        alone = {(run["latitude"], run["process_noise"]): sunheat.summary(**run) for run in dask_study.grid(HOURS)}
        with Client(address, timeout=60) as client:
            client.wait_for_workers(2, timeout=60)
            started = time.perf_counter()
            table = dask_study.study(client, HOURS)
            distributed_time = time.perf_counter() - started
            check(table, alone)
            # Again, one worker killed while the runs are under way: its
            # tasks go to the other, and the numbers are the same.
            futures = client.map(dask_study.summarise, dask_study.grid(HOURS), pure=False)
            time.sleep(0.5)
            stop(workers[0])
            import pandas

            check(pandas.DataFrame(client.gather(futures)), alone)
            # A run that fails on a worker reaches the client as the
            # package's own error, with its kind and hour.
            failing = client.submit(dask_study.summarise, dict(initial_temperature=1e300, hours=10), pure=False)
            try:
                failing.result(timeout=120)
                raise AssertionError("a failing run gave a result")
            except sunheat.ArithmeticFault as fault:
                assert (fault.kind, fault.hour) == ("EOverflow", 1), (fault.kind, fault.hour)
            refused = client.submit(dask_study.summarise, dict(latitude=91), pure=False)
            try:
                refused.result(timeout=120)
                raise AssertionError("a refused run gave a result")
            except sunheat.ParameterError as error:
                assert "beyond a pole" in str(error), str(error)
        started = time.perf_counter()
        for run in dask_study.grid(HOURS):
            sunheat.summary(**run)
        serial_time = time.perf_counter() - started
        print(f"40 runs of {HOURS} hours: {distributed_time:.2f} s on two workers, {serial_time:.2f} s serially; "
              f"the same numbers again with a worker killed midway; a failing run caught as ArithmeticFault")
    finally:
        for process in workers + [scheduler]:
            stop(process)


def check(table, alone):
    assert len(table) == len(alone), len(table)
    for (latitude, noise), summary in alone.items():
        matches = table[(table["latitude"] == latitude) & (table["process_noise"] == noise)]
        assert len(matches) == 1, (latitude, noise)
        got = matches.iloc[0].to_dict()
        for name, value in summary.items():
            assert got[name] == value, (latitude, noise, name, got[name], value)


if __name__ == "__main__":
    main()
