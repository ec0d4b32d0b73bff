"""The Python package against the programs and the library: the table's
bytes, the values bit for bit, parameters given as float, int and text,
the errors, threads, and the installed package.

Run by ctest with SUNHEAT_MODEL (the program), SUNHEAT_ROW_VALUES (a C
program writing the library's row values), SUNHEAT_TABLE_SHA256 (the
pinned hash's file) and SUNHEAT_BUILD_DIR in the environment, and the
built package on PYTHONPATH.
"""
import decimal
import fractions
import hashlib
import inspect
import io
import os
import pydoc
import re
import signal
import subprocess
import sys
import tempfile
import threading
import time

import numpy
import pytest

import sunheat

MODEL = os.environ["SUNHEAT_MODEL"]


def model(*arguments):
    return subprocess.run([MODEL, *arguments], capture_output=True, check=False)


def test_the_default_table_is_the_pinned_one():
    with open(os.environ["SUNHEAT_TABLE_SHA256"], encoding="ascii") as pinned:
        expected = pinned.read().split()[0]
    assert hashlib.sha256(sunheat.table()).hexdigest() == expected


@pytest.mark.parametrize(
    "options",
    [
        {},
        {"latitude": "-33.9", "hours": "3000", "year-hours": "240"},
        {"latitude": "0.5rad", "hours": "1000", "process-noise": "2", "measurement-noise": "0"},
    ],
)
def test_every_column_is_the_librarys_values(options):
    arguments = [item for pair in options.items() for item in pair]
    produced = subprocess.run([os.environ["SUNHEAT_ROW_VALUES"], *arguments], capture_output=True, check=True).stdout
    rows = numpy.frombuffer(produced, dtype=numpy.float64).reshape(-1, 6)
    keywords = {name.replace("-", "_"): text for name, text in options.items()}
    frame = sunheat.run(**keywords)
    values = sunheat.run(as_frame=False, **keywords)
    assert list(frame.columns) == list(sunheat.COLUMNS)
    assert frame.index.name == "hour" and frame.index[-1] == len(rows) - 1
    for column, name in enumerate(sunheat.COLUMNS):
        assert frame[name].dtype == numpy.float64
        assert frame[name].to_numpy().tobytes() == rows[:, column].tobytes(), name
        assert values[name].tobytes() == rows[:, column].tobytes(), name


# Each parameter as a float, an int where it takes one, and a text: the
# same table as sunheat-model's for the text the value stands for.
CASES = [
    ("latitude", 40.7, "40.7"),
    ("latitude", -12, "-12"),
    ("latitude", "0.5rad", "0.5rad"),
    ("hours", 30, "30"),
    ("hours", 30.0, "30.0"),
    ("hours", "3e1", "3e1"),
    ("initial_temperature", 287.15, "287.15"),
    ("initial_temperature", 280, "280"),
    ("process_noise", 0.7, "0.7"),
    ("measurement_noise", 1, "1"),
    ("initial_variance", "0.25", "0.25"),
    ("transition", 0.999, "0.999"),
    ("stefan_boltzmann", 5.67e-8, "5.67e-08"),
    ("solar_intensity", 1361, "1361"),
    ("solar_intensity", 1361.5, "1361.5"),
    ("heat_factor", 0.001, "0.001"),
    ("heat_factor", 0.0011, "0.0011"),
    ("year_hours", 8760, "8760"),
    ("year_hours", 8766.24, "8766.24"),
    ("declination_amplitude", 23.44, "23.44"),
    ("declination_amplitude", "-23.5", "-23.5"),
]


@pytest.mark.parametrize("keyword,value,text", CASES)
def test_a_value_means_what_its_text_means(keyword, value, text):
    keywords = {keyword: value}
    if keyword != "hours":
        keywords["hours"] = 30
    expected = model(*(f"--{name.replace('_', '-')}={given if name == keyword else 30}" for name, given in
                       [(keyword, text)] + ([("hours", 30)] if keyword != "hours" else [])))
    assert expected.returncode == 0
    assert sunheat.table(**keywords) == expected.stdout


def test_the_exact_runs_values_as_floats_give_the_exact_table():
    exact = sunheat.table()
    given = {"latitude": "0.89011792rad", "initial_temperature": 300.0, "process_noise": 0.5,
             "measurement_noise": 0.2, "initial_variance": 0.6, "transition": 1.0, "stefan_boltzmann": 5.6704e-8,
             "solar_intensity": 1368.0, "heat_factor": 0.001, "year_hours": 8766.24, "declination_amplitude": 23.5}
    assert sunheat.table(**given) == exact


@pytest.mark.parametrize(
    "keywords,option",
    [
        ({"latitude": 91}, ["--latitude=91"]),
        ({"hours": 0}, ["--hours=0"]),
        ({"hours": 12.5}, ["--hours=12.5"]),
        ({"process_noise": -1e-300}, ["--process-noise=-1e-300"]),
        ({"process_noise": 0, "measurement_noise": 0}, ["--process-noise=0", "--measurement-noise=0"]),
        ({"heat_factor": "1,5"}, ["--heat-factor=1,5"]),
    ],
)
def test_a_refusal_is_a_parameter_error_with_the_options_reason(keywords, option):
    refused = model(*option)
    assert refused.returncode == 2
    reason = refused.stderr.decode().strip().removeprefix("sunheat-model: ")
    with pytest.raises(sunheat.ParameterError) as error:
        sunheat.run(**keywords)
    assert str(error.value) == reason
    assert isinstance(error.value, ValueError)


@pytest.mark.parametrize(
    "value,words",
    [
        ("40\0", "a text with a NUL character"),
        ("40\ud800", "a text with a lone surrogate"),
        (fractions.Fraction(10**400, 3), "beyond a double's range"),
        (decimal.Decimal("nan"), "not a finite number"),
    ],
)
def test_a_value_no_text_can_carry_is_a_parameter_error_naming_its_option(value, words):
    with pytest.raises(sunheat.ParameterError) as error:
        sunheat.run(latitude=value)
    assert str(error.value).startswith("--latitude ")
    assert words in str(error.value)


def test_an_int_of_any_length_and_a_decimal_mean_their_digits():
    # 4,301 digits: past what str() writes; as the program reads the same
    # digits, refused alike (beyond a double) or run alike.
    long_int = 10**4300 + 7
    refused = model(f"--initial-variance={'1' + '0' * 4299 + '7'}")
    assert refused.returncode == 2
    with pytest.raises(sunheat.ParameterError) as error:
        sunheat.run(initial_variance=long_int)
    assert str(error.value) == refused.stderr.decode().strip().removeprefix("sunheat-model: ")
    for keyword, text in (("latitude", "40.7"), ("latitude", "-33.925"), ("heat_factor", "1E-3"),
                          ("heat_factor", "0.00100000000000000000000000000001")):
        assert sunheat.table(**{keyword: decimal.Decimal(text), "hours": 30}) == sunheat.table(**{keyword: text, "hours": 30})


def test_names_and_kinds_of_value_the_model_has_not():
    for keywords in ({"latitud": 40}, {"latitude": True}, {"latitude": [40]}, {"latitude": float("nan")}):
        with pytest.raises(sunheat.ParameterError):
            sunheat.run(**keywords)


@pytest.mark.parametrize(
    "keywords,kind",
    [
        ({"initial_temperature": 1e300, "hours": 10}, "EOverflow"),
        ({"heat_factor": "1e4900", "hours": 40}, "EOverflow"),
    ],
)
def test_a_fault_is_an_arithmetic_fault_after_the_programs_rows(keywords, kind):
    options = [f"--{name.replace('_', '-')}={value}" for name, value in keywords.items()]
    failed = model(*options)
    assert failed.returncode == 1
    lines = failed.stdout.split(b"\r\n")
    program_rows = sum(1 for line in lines[1:] if len(line) == 143 and line.count(b";") == 5)
    with pytest.raises(sunheat.ArithmeticFault) as fault:
        sunheat.run(**keywords)
    assert isinstance(fault.value, ArithmeticError)
    assert fault.value.kind == kind
    assert fault.value.hour == program_rows
    assert len(fault.value.rows) == program_rows
    assert f"Exception {kind}".encode() in failed.stdout
    with pytest.raises(sunheat.ArithmeticFault) as table_fault:
        sunheat.table(**keywords)
    assert failed.stdout.startswith(table_fault.value.rows)


def test_the_summary_is_the_programs_line():
    """Every field of sunheat-model --summary's line, in its order, under the
    library's snake_case names: the parameters' field names (the latitude
    in degrees and latitude_radians) and the summary's results."""
    summary = sunheat.summary(latitude=-20, hours=5000)
    printed = model("--summary", "--latitude=-20", "--hours=5000").stdout.decode().splitlines()
    header, line = printed[0].split(";"), printed[1].split(";")
    assert list(summary) == ["latitude", "latitude_radians", "hours", "initial_temperature", "process_noise",
                             "measurement_noise", "initial_variance", "transition", "stefan_boltzmann",
                             "solar_intensity", "heat_factor", "year_hours", "declination_amplitude",
                             "lowest_temperature", "lowest_hour", "highest_temperature", "highest_hour",
                             "mean_temperature", "last_temperature", "mean_net_radiation", "highest_sin_elevation"]
    assert len(header) == len(summary)
    for (key, value), column, field in zip(summary.items(), header, line):
        assert value == pytest.approx(float(field), rel=1e-14, abs=1e-300), (key, column)
    assert summary["hours"] == 5000 and summary["lowest_hour"] == int(line[header.index("hour of lowest")])


def test_the_summarys_latitude_is_the_one_given():
    """Degrees come back as given (a study's frame selects them by value);
    radians given come back as the library's degrees."""
    for latitude in range(-90, 91, 5):
        assert sunheat.summary(latitude=latitude, hours=2)["latitude"] == latitude
    assert sunheat.summary(latitude=-60.0, hours=2)["latitude"] == -60.0
    radians = sunheat.summary(latitude="0.5rad", hours=2)
    assert radians["latitude_radians"] == 0.5
    assert radians["latitude"] == pytest.approx(28.64788975654116, rel=1e-15)


def test_help_lists_every_parameter_from_the_one_table():
    described = sunheat.parameters()
    keywords = ["latitude", "hours", "initial_temperature", "process_noise", "measurement_noise", "initial_variance",
                "transition", "stefan_boltzmann", "solar_intensity", "heat_factor", "year_hours",
                "declination_amplitude"]
    assert list(described) == keywords
    listed = model("--list-parameters").stdout.decode().splitlines()
    assert len(listed) == len(keywords)
    for line, (keyword, entry) in zip(listed, described.items()):
        name, meaning, accepted, exact = line.split("\t")
        unit = entry.pop("unit")
        assert entry == {"option": f"--{name}", "meaning": meaning, "accepted": accepted, "exact": exact}
        # numpydoc: "name : types, default value", then its meaning, unit and range.
        for entry_point in (sunheat.run, sunheat.table, sunheat.summary):
            doc = " ".join(entry_point.__doc__.split())
            assert f"{keyword} : float, int, str or Decimal, default " in doc
            assert f"Unit: {unit}. Accepted: {' '.join(accepted.split())}." in doc
    for entry_point in (sunheat.run, sunheat.table, sunheat.summary):
        signature = inspect.signature(entry_point)
        named = [name for name in signature.parameters if name not in ("as_frame", "measurements")]
        assert named == keywords
        assert all(p.kind is inspect.Parameter.KEYWORD_ONLY for p in signature.parameters.values())
        for section in ("Parameters\n    ----------", "Returns\n    -------", "Raises\n    ------"):
            assert section in entry_point.__doc__
    # The defaults shown are the exact run's: passed back, the exact table.
    defaults = {name: p.default for name, p in inspect.signature(sunheat.table).parameters.items()}
    assert sunheat.table(**dict(defaults, hours=48)) == sunheat.table(hours=48)
    assert "latitude : float, int, str or Decimal, default '0.89011792rad'" in pydoc.render_doc(sunheat.run)
    assert sunheat.__version__ == model("--version").stdout.decode().split()[-1]


def test_the_stub_names_the_librarys_keywords():
    """The stub an editor reads names every keyword the library has, for
    each entry, so that it offers them; a parameter added to the library
    fails here until the stub has it."""
    import ast

    with open(os.path.join(os.path.dirname(sunheat.__file__), "__init__.pyi"), encoding="utf-8") as stub:
        tree = ast.parse(stub.read())
    keywords = list(sunheat.parameters())
    functions = [node for node in tree.body if isinstance(node, ast.FunctionDef)]
    for name in ("run", "table", "summary"):
        for function in (f for f in functions if f.name == name):
            named = [argument.arg for argument in function.args.kwonlyargs
                     if argument.arg not in ("as_frame", "measurements")]
            assert named == keywords, name
    assert {f.name for f in functions} >= {name for name in sunheat.__all__ if callable(getattr(sunheat, name))} - {
        "ParameterError", "ArithmeticFault"}


def test_the_module_doctest_runs():
    import doctest

    failures, tried = doctest.testmod(sunheat)
    assert tried >= 5 and failures == 0


def test_a_frame_carries_its_parameters_and_units():
    frame = sunheat.run(latitude=40.7, hours=24, heat_factor=decimal.Decimal("0.0012"))
    assert frame.attrs["units"] == {"day": "days", "temperature": "K", "sin_elevation": "1",
                                    "declination": "degrees", "sin_hour_angle": "1", "net_radiation": "W/m^2"}
    assert frame.attrs["parameters"]["latitude"] == "40.7"
    assert frame.attrs["parameters"]["heat_factor"] == "0.0012"
    assert frame.attrs["parameters"]["year_hours"] == "8766.24"  # the exact run's, not given
    assert frame.attrs["parameter_units"]["latitude"] == "degrees"
    # The parameters as the frame holds them give the same run.
    again = sunheat.run(**frame.attrs["parameters"])
    assert again.to_numpy().tobytes() == frame.to_numpy().tobytes()


@pytest.mark.parametrize(
    "entry",
    [
        lambda: sunheat.run(as_frame=False, hours=1000000, latitude=10)["temperature"].tobytes(),
        lambda: sunheat.table(hours=300000, latitude=10),
        lambda: repr(sunheat.summary(hours=2000000, latitude=10)),
    ],
    ids=["run", "table", "summary"],
)
def test_runs_on_threads_release_the_lock(entry):
    """While a run is under way on one thread, this thread keeps running
    Python: the longest pause between its steps stays far below the run's
    time, which is what a run holding the lock would make it. Pauses, not
    a speed-up, so that a machine busy with other work (or with one core)
    cannot make the answer; and four runs on two threads give the serial
    runs' values. For each entry: run(), table() and summary()."""
    start = time.perf_counter()
    expected = entry()
    run_time = time.perf_counter() - start

    def one(results, index):
        results[index] = entry()

    results = [None]
    worker = threading.Thread(target=one, args=(results, 0))
    longest = 0.0
    # From before the start: a run holding the lock from its first step
    # would otherwise be over before this thread took its first time.
    last = time.perf_counter()
    worker.start()
    while worker.is_alive():
        now = time.perf_counter()
        longest = max(longest, now - last)
        last = now
    worker.join()
    assert results[0] == expected
    assert longest < 0.3 * run_time, (longest, run_time)

    threaded = [None] * 4
    for pair in ((0, 1), (2, 3)):
        workers = [threading.Thread(target=one, args=(threaded, index)) for index in pair]
        for each in workers:
            each.start()
        for each in workers:
            each.join()
    assert all(result == expected for result in threaded)


def test_errors_cross_a_process_boundary_whole():
    """A fault and a refusal pickle with every attribute, so that a process
    pool hands them back as they were raised, and survives them."""
    import concurrent.futures
    import pickle

    with pytest.raises(sunheat.ArithmeticFault) as raised:
        sunheat.run(initial_temperature=1e300, hours=10)
    again = pickle.loads(pickle.dumps(raised.value))
    assert type(again) is sunheat.ArithmeticFault
    assert (again.kind, again.hour, str(again)) == (raised.value.kind, raised.value.hour, str(raised.value))
    assert again.rows.equals(raised.value.rows)
    refused = pickle.loads(pickle.dumps(sunheat.ParameterError("--latitude 91: beyond a pole")))
    assert type(refused) is sunheat.ParameterError and str(refused) == "--latitude 91: beyond a pole"

    with concurrent.futures.ProcessPoolExecutor(max_workers=1) as pool:
        failing = pool.submit(sunheat.summary, initial_temperature=1e300, hours=10)
        with pytest.raises(sunheat.ArithmeticFault) as crossed:
            failing.result(timeout=120)
        assert (crossed.value.kind, crossed.value.hour) == ("EOverflow", 1)
        # The pool is still there for the next run.
        assert pool.submit(sunheat.summary, hours=24).result(timeout=120)["hours"] == 24


def test_the_extensions_own_checks():
    """The compiled part checks what the Python part hands it: the settings a
    list of pairs, six columns each None or an array of the run's length."""
    from sunheat import _sunheat

    hours = 48
    settings = [("hours", str(hours))]
    with pytest.raises(TypeError):
        _sunheat.columns(tuple(settings), (None,) * 6)
    with pytest.raises(TypeError):
        _sunheat.columns([("hours", 48)], (None,) * 6)
    with pytest.raises(ValueError, match="six arrays or None"):
        _sunheat.columns(settings, (None,) * 5)
    for short in (0, 5):
        arrays = [numpy.empty(hours) for _ in range(6)]
        arrays[short] = numpy.empty(hours - 1)
        with pytest.raises(ValueError, match=f"must hold {hours} float64 values"):
            _sunheat.columns(settings, tuple(arrays))
    with pytest.raises(ValueError, match="float64"):
        _sunheat.columns(settings, (numpy.empty(hours, dtype=numpy.float32),) + (None,) * 5)
    # None leaves a column out; the others are the run's.
    temperature = numpy.full(hours, numpy.nan)
    outcome = _sunheat.columns(settings, (None, temperature, None, None, None, None))
    assert outcome[:4] == (0, 0, -1, hours)
    assert temperature.tobytes() == sunheat.run(as_frame=False, hours=hours)["temperature"].tobytes()


def test_the_installed_package_imports_from_outside_the_source_tree():
    build = os.environ["SUNHEAT_BUILD_DIR"]
    with tempfile.TemporaryDirectory() as prefix:
        subprocess.run(["cmake", "--install", build, "--prefix", prefix, "--component", "python"], check=True,
                       capture_output=True)
        site = os.path.join(prefix, "lib", "python3", "dist-packages")
        program = ("import sunheat, hashlib; print(sunheat.__file__); "
                   "print(repr(sunheat.run(latitude=40.7, hours=8766).temperature.iloc[-1]))")
        environment = {key: value for key, value in os.environ.items() if key != "PYTHONPATH"}
        environment["PYTHONPATH"] = site
        done = subprocess.run([sys.executable, "-c", program], cwd=prefix, env=environment, capture_output=True,
                              check=True, text=True)
    where, value = done.stdout.splitlines()
    assert where.startswith(site)
    last = model("--latitude", "40.7", "--hours", "8766").stdout.split(b"\r\n")[-2].split(b";")[1]
    assert float(value) == pytest.approx(float(last), rel=1e-14)


_INTERRUPTED_CHILD = r"""
import sys, time, sunheat
calls = {
    "run": lambda: sunheat.run(hours=200_000_000),
    "table": lambda: sunheat.table(hours=5_000_000),
    "summary": lambda: sunheat.summary(hours=2**31 - 1),
    "study": lambda: sunheat.study([dict(hours=2**31 - 1, latitude=l) for l in (0, 10, 20, 30)]),
}
print("started", flush=True)
try:
    calls[sys.argv[1]]()
    print("finished")
except KeyboardInterrupt:
    print("interrupted", time.monotonic(), flush=True)
    # No run left computing: the process's time stands still while it sleeps.
    used = time.process_time()
    time.sleep(0.3)
    print(round(time.process_time() - used, 3))
    # Nothing half made in the way of the next run.
    print(sunheat.summary(hours=24)["hours"])
"""


@pytest.mark.parametrize("entry", ["run", "table", "summary", "study"])
def test_ctrl_c_stops_a_run_of_any_length(entry):
    """SIGINT half a second into a run of minutes or hours: KeyboardInterrupt
    within 0.2 s, and the interpreter runs the next one as before."""
    child = subprocess.Popen([sys.executable, "-c", _INTERRUPTED_CHILD, entry], stdout=subprocess.PIPE, text=True)
    try:
        assert child.stdout.readline() == "started\n"
        time.sleep(0.5)
        sent = time.monotonic()
        child.send_signal(signal.SIGINT)
        printed = child.communicate(timeout=60)[0].split()
    finally:
        child.kill()
    assert printed[0] == "interrupted", printed
    assert float(printed[1]) - sent < 0.2
    assert float(printed[2]) < 0.05, printed
    assert printed[3:] == ["24"]


def test_a_study_is_its_runs_summaries_in_order():
    sets = [dict(latitude=latitude, hours=500, process_noise=noise) for latitude in (60, -30, 0) for noise in (0.5, 2)]
    seen = []
    frame = sunheat.study(sets, workers=2, progress=lambda done, total: seen.append((done, total)))
    assert list(frame.columns) == list(sunheat.summary(hours=2))
    assert len(frame) == len(sets)
    for row, parameters in zip(frame.to_dict("records"), sets):
        assert row == sunheat.summary(**parameters)
    assert seen == [(done, len(sets)) for done in range(1, len(sets) + 1)]
    assert len(frame[frame.latitude == 60]) == 2
    # One worker, the same frame; none, an empty one with the columns.
    assert sunheat.study(sets, workers=1).equals(frame)
    empty = sunheat.study([])
    assert len(empty) == 0 and list(empty.columns) == list(frame.columns)
    with pytest.raises(ValueError, match="workers=-1"):
        sunheat.study(sets, workers=-1)


def test_a_studys_failure_is_the_first_failing_sets():
    sets = [dict(hours=10), dict(hours=10, initial_temperature=1e300), dict(hours=10, latitude=91)]
    with pytest.raises(sunheat.ArithmeticFault) as fault:
        sunheat.study(sets)
    assert (fault.value.kind, fault.value.hour) == ("EOverflow", 1)
    with pytest.raises(sunheat.ParameterError, match="beyond a pole"):
        sunheat.study([dict(hours=10), dict(hours=10, latitude=91)])
    with pytest.raises(sunheat.ParameterError, match="no such parameter"):
        sunheat.study([dict(hours=10), dict(hour=10)])


def test_a_studys_progress_shows_on_standard_error(capsys):
    sunheat.study([dict(hours=10)] * 3, progress=True)
    shown = capsys.readouterr().err
    assert "3" in shown and ("sunheat.study" in shown)


def test_measuring_the_previous_estimate_every_hour_is_the_classic_run():
    """The classic filter corrects with its own previous estimate: given
    that as a measurement every hour, the filter with measurements makes
    the same doubles, bit for bit, through the library."""
    classic = sunheat.run(as_frame=False, hours=3000)
    previous = numpy.concatenate(([300.0], classic["temperature"][:-1]))
    measured = sunheat.run(hours=3000, measurements=previous)
    for name in sunheat.COLUMNS:
        assert measured[name].to_numpy().tobytes() == classic[name].tobytes(), name
    assert measured.attrs["measurements_used"] == 3000
    assert list(measured.columns) == list(sunheat.COLUMNS) + list(sunheat.FILTER_COLUMNS)


def test_a_record_in_any_form_gives_the_same_run_and_the_programs_numbers():
    hours = [0, 6, 12, 30, 31]
    temperatures = [300.0, 295.5, 301.25, 290.125, 289.0]
    import pandas

    forms = [
        pandas.Series(temperatures, index=hours),
        pandas.DataFrame({"hour": hours, "temperature": temperatures}),
        pandas.DataFrame({"temperature": temperatures}, index=pandas.Index(hours, name="hour")),
        (numpy.array(hours), numpy.array(temperatures)),
        [temperatures[hours.index(h)] if h in hours else numpy.nan for h in range(32)],
    ]
    frames = [sunheat.run(hours=48, measurements=form) for form in forms]
    for frame in frames[1:]:
        assert frame.to_numpy().tobytes() == frames[0].to_numpy().tobytes()
    frame = frames[0]
    assert numpy.isnan(frame.innovation[7]) and not numpy.isnan(frame.innovation[6])
    assert (frame.gain[[h for h in range(48) if h not in hours]] == 0).all()
    # The program's table and summary for the same record.
    with tempfile.NamedTemporaryFile("w", suffix=".csv", delete=False) as record:
        record.write("hour,temperature\n" + "".join(f"{h},{t!r}\n" for h, t in zip(hours, temperatures)))
    try:
        table = model("--hours", "48", "--measurements", record.name, "--filter-columns").stdout.decode()
        line = model("--hours", "48", "--measurements", record.name, "--summary").stdout.decode().splitlines()
    finally:
        os.unlink(record.name)
    rows = [row.split(";") for row in table.splitlines()[1:]]
    assert len(rows) == 48
    for hour, row in enumerate(rows):
        assert float(row[1]) == pytest.approx(frame.temperature[hour], rel=1e-14)
        assert float(row[6]) == pytest.approx(frame.variance[hour], rel=1e-14)
        assert (row[9] == "") == numpy.isnan(frame.innovation[hour])
    fields = dict(zip(line[0].split(";"), line[1].split(";")))
    summary = sunheat.summary(hours=48, measurements=forms[0])
    assert summary["measurements_used"] == int(fields["measurements used"]) == 5 == frame.attrs["measurements_used"]
    assert summary["log_likelihood"] == pytest.approx(float(fields["log likelihood"]), rel=1e-14)
    assert summary["log_likelihood"] == frame.attrs["log_likelihood"]
    # Computed here from the filter's columns.
    used = frame.dropna(subset=["innovation"])
    expected = -0.5 * numpy.sum(numpy.log(2 * numpy.pi * used.innovation_variance)
                                + used.innovation**2 / used.innovation_variance)
    assert summary["log_likelihood"] == pytest.approx(expected, rel=1e-12)


def test_no_record_or_one_past_the_run_is_the_free_run():
    free = sunheat.run(hours=200, measurements=([], []))
    beyond = sunheat.run(hours=200, measurements=pandas_series({200: 290.0, 500: 291.0}))
    assert free.to_numpy().tobytes() == beyond.to_numpy().tobytes()
    assert (free.temperature.to_numpy() != sunheat.run(hours=200).temperature.to_numpy())[1:].all()
    assert free.attrs["measurements_used"] == 0 and free.attrs["log_likelihood"] == 0.0


def pandas_series(mapping):
    import pandas

    return pandas.Series(mapping)


# One bad record in every form it can be given: a file to sunheat-model,
# the same file to read_measurements, and its values as arrays to run()
# and summary(). Each is refused in the same words after its place
# ("FILE:LINE: " or "the measurements: measurement I: "); the hour whose
# fault is named first is the first bad one in each.
@pytest.mark.parametrize(
    "hours, temperatures, index, words",
    [
        ([0, 3, 3], [1.0, 2.0, 3.0], 2, 'the hour "3": given twice'),
        ([0, -2], [1.0, 2.0], 1, 'the hour "-2": below 0'),
        ([5, 4], [1.0, 2.0], 1, 'the hour "4": before the hour of the measurement above it'),
        ([0, 1.5], [1.0, 2.0], 1, 'the hour "1.5": not a whole number'),
        ([7, 2**31], [1.0, 2.0], 1, 'the hour "2147483648": beyond 2147483647'),
        ([7, 2**31 - 1], [290.0, 2.0], None, None),
        ([4, 4, 6.5], [1.0, 2.0, 3.0], 1, 'the hour "4": given twice'),
        ([0, 1, 2], [290.0, 3.125e2, 288.5], None, None),
    ],
)
def test_a_bad_record_is_refused_alike_as_a_file_and_as_arrays(tmp_path, hours, temperatures, index, words):
    path = tmp_path / "record.csv"
    path.write_text("".join(f"{h};{t!r}\n" for h, t in zip(hours, temperatures)))
    program = model("--hours", "10", "--measurements", str(path), "--summary")
    arrays = (numpy.array(hours), numpy.array(temperatures))
    if index is None:
        assert program.returncode == 0
        assert sunheat.read_measurements(path).index.tolist() == hours
        assert sunheat.summary(hours=10, measurements=arrays)["measurements_used"] == sum(h < 10 for h in hours)
        return
    assert (program.returncode, program.stdout) == (2, b"")
    assert program.stderr.decode() == f"{path}:{index + 1}: {words}\n"
    with pytest.raises(sunheat.ParameterError, match=f"^{re.escape(f'{path}:{index + 1}: {words}')}$"):
        sunheat.read_measurements(path)
    with open(path, "rb") as file, pytest.raises(sunheat.ParameterError, match=re.escape(words)):
        sunheat.read_measurements(file)
    as_arrays = f"the measurements: measurement {index}: {words}"
    for call in (sunheat.run, sunheat.summary):
        with pytest.raises(sunheat.ParameterError, match=f"^{re.escape(as_arrays)}$"):
            call(hours=10, measurements=arrays)


@pytest.mark.parametrize(
    "measurements, words",
    [
        (([0, 1], [1.0, float("inf")]), 'the measurements: measurement 1: the temperature "inf": not a finite number'),
        (([0, 1], [1.0]), "measurements: 2 hours and 1 temperatures"),
        ((["a"], [1.0]), "measurements: the hours must be numbers"),
        (numpy.ones((2, 2)), "measurements: one array of temperatures by hour, not 2 dimensions"),
    ],
)
def test_a_record_the_filter_cannot_take_is_a_parameter_error(measurements, words):
    with pytest.raises(sunheat.ParameterError) as refused:
        sunheat.run(hours=10, measurements=measurements)
    assert str(refused.value) == words
    with pytest.raises(sunheat.ParameterError):
        sunheat.summary(hours=10, measurements=measurements)


def test_a_record_read_from_a_file_is_the_programs():
    text = b"hour;temperature\r\n# roof\r\n0;291.4\r\n6,293.15\r\n4.8e1 ; 1e2\n"
    record = sunheat.read_measurements(io.BytesIO(text))
    assert record.index.tolist() == [0, 6, 48] and record.index.name == "hour"
    assert record.tolist() == [291.4, 293.15, 100.0] and record.name == "temperature"
    assert sunheat.read_measurements(io.BytesIO(b"")).empty
    with pytest.raises(FileNotFoundError):
        sunheat.read_measurements("/nonexistent/record.csv")


def test_a_study_takes_each_sets_record():
    sets = [dict(hours=100, latitude=10, measurements=([5, 50], [290.0, 295.0])), dict(hours=100, latitude=20)]
    frame = sunheat.study(sets)
    assert frame.measurements_used[0] == 2 and numpy.isnan(frame.measurements_used[1])
    assert frame.log_likelihood[0] == sunheat.summary(**sets[0])["log_likelihood"]
