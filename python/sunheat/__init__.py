"""The sunheat model in Python: the hourly temperature of a surface warmed
by the sun and cooled by its own radiation, run by the same library as
sunheat and sunheat-model, to the bit.

    >>> import sunheat
    >>> frame = sunheat.run(latitude=40.7, hours=8766)
    >>> float(frame.temperature.iloc[-1])
    299.4134421042124
    >>> frame.attrs["units"]["temperature"]
    'K'
    >>> result = sunheat.summary(latitude=-33.9, hours=8766)
    >>> result["latitude"], result["lowest_temperature"], result["lowest_hour"]
    (-33.9, 256.42442601450443, 8765)
    >>> len(sunheat.table(hours=24))
    3535

run() gives the values as a pandas DataFrame (or a dict of numpy arrays),
table() the table's bytes as sunheat-model writes them, summary() what
sunheat-model --summary reports, study() the summaries of many runs on
the machine's cores, parameters() what each parameter means and accepts,
read_measurements() a record of measured temperatures from its file.
Parameters are keywords named as the library's record names them
(sunheat-model's options with underscores); a value means what the same
text means on the command line: a float is its shortest repr
(heat_factor=0.001 is --heat-factor 0.001), an int that integer (any
length), a Decimal its digits exactly, a str the option's own text
(latitude="0.89011792rad").
Runs release the interpreter's lock, so threads run them side by side,
and Ctrl-C stops a run of any length at its next hour.
"""
import array
import concurrent.futures
import decimal
import inspect
import math
import numbers
import os
import sys
import textwrap
import threading

import numpy

from . import _sunheat

__all__ = ["run", "table", "summary", "study", "parameters", "read_measurements", "ParameterError", "ArithmeticFault",
           "COLUMNS", "FILTER_COLUMNS", "UNITS", "__version__"]

__version__ = _sunheat.version()

# What the library's numbers and records mean, from the library itself.
_FACTS = _sunheat.facts()

# The table's columns, in its order, as the frame's and the dict's names,
# and each one's unit.
COLUMNS = tuple(name for name, _column, _meaning, _unit in _FACTS["columns"])
UNITS = {name: unit for name, _column, _meaning, unit in _FACTS["columns"]}

# The library's outcome numbers, by their names, and its faults' names
# (the classes of the program's failure report).
_ENDINGS = {name: number for number, name in enumerate(_FACTS["endings"])}
_COMPLETE, _STOPPED = _ENDINGS["complete"], _ENDINGS["stopped"]
_INVALID_PARAMETERS, _ARITHMETIC_FAULT = _ENDINGS["invalid parameters"], _ENDINGS["arithmetic fault"]
_FAULT_KINDS = dict(enumerate(_FACTS["faults"]))

# (name with dashes, meaning, accepted, the exact run's text), in the
# record's order; the keywords are the record's field names, and each
# parameter has its unit as its option reads it.
_DESCRIPTIONS = tuple(_sunheat.describe())
_KEYWORDS = tuple(name for name, _option, _meaning, _unit in _FACTS["parameters"])
_PARAMETER_UNITS = {name: unit for name, _option, _meaning, unit in _FACTS["parameters"]}


class ParameterError(ValueError):
    """A parameter the model does not take; the message is the option's own reason."""


class ArithmeticFault(ArithmeticError):
    """A run whose arithmetic failed at an hour, as sunheat-model's run ends with its report.

    kind is the report's class (EOverflow, EZeroDivide or EInvalidOp), hour
    the hour that failed, rows the rows made before it (a DataFrame, or a
    dict of arrays where the run asked for one).
    """

    def __init__(self, kind, hour, rows):
        super().__init__(f"{kind} at hour {hour}")
        self.kind = kind
        self.hour = hour
        self.rows = rows

    # Pickled as its three values, so that it crosses a process boundary
    # (a process pool, a cluster's workers) whole: the default would call
    # __init__ with the message alone.
    def __reduce__(self):
        return (type(self), (self.kind, self.hour, self.rows))


def _integer_text(number):
    """An int's decimal digits, however many: str() refuses past 4,300
    digits, so a long one is written 4,000 digits at a time."""
    if number < 0:
        return "-" + _integer_text(-number)
    block = 10**4000
    lows = []
    while number >= block:
        number, low = divmod(number, block)
        lows.append(str(low).rjust(4000, "0"))
    return str(number) + "".join(reversed(lows))


def _text(keyword, value):
    option = f"--{keyword.replace('_', '-')}"
    if isinstance(value, bool):
        raise ParameterError(f"{keyword}={value!r}: a number or a text, not a truth value")
    if isinstance(value, str):
        if "\0" in value:
            raise ParameterError(f"{option} {value!r}: a text with a NUL character; accepted: a decimal number")
        try:
            value.encode("utf-8")
        except UnicodeEncodeError:
            raise ParameterError(f"{option} {value!r}: a text with a lone surrogate; accepted: a decimal number") from None
        return value
    if isinstance(value, numbers.Integral):
        return _integer_text(int(value))
    if isinstance(value, decimal.Decimal):
        # Exactly the decimal it holds, as its text would be read.
        if not value.is_finite():
            raise ParameterError(f"{option} {value}: not a finite number")
        return str(value)
    if isinstance(value, numbers.Real):
        try:
            number = float(value)
        except OverflowError:
            raise ParameterError(f"{option} {value}: beyond a double's range; give it as a text") from None
        if not math.isfinite(number):
            raise ParameterError(f"{option} {number!r}: not a finite number")
        return repr(number)
    raise ParameterError(f"{keyword}={value!r}: a number or a text, not {type(value).__name__}")


def _settings(keywords):
    settings = []
    for keyword, value in keywords.items():
        if keyword not in _KEYWORDS:
            raise ParameterError(f"{keyword!r}: no such parameter; the parameters are {', '.join(_KEYWORDS)}")
        settings.append((keyword.replace("_", "-"), _text(keyword, value)))
    return settings


def _refuse(outcome):
    ending, fault, hour, rows, reason = outcome
    if ending == _INVALID_PARAMETERS:
        raise ParameterError(reason)
    return ending, fault, hour, rows


def _interruptible(call, *arguments):
    """call(*arguments, stop) on a thread of its own while this one waits:
    Ctrl-C (KeyboardInterrupt, raised in the main thread alone) sets the
    stop flag, the run ends at its next hour, and the interrupt goes on
    with nothing of the run kept. Elsewhere than the main thread the call
    is made here."""
    stop = array.array("i", [0])
    if threading.current_thread() is not threading.main_thread():
        return call(*arguments, stop)
    result = []
    # Waited for by an event of its own: a join that an interrupt ended
    # takes the thread for finished (bpo-45274), and would not wait again.
    finished = threading.Event()

    def target():
        try:
            result.append((True, call(*arguments, stop)))
        except BaseException as error:  # handed to the caller's thread as raised
            result.append((False, error))
        finally:
            finished.set()

    threading.Thread(target=target, name="sunheat run", daemon=True).start()
    try:
        finished.wait()
    except BaseException:
        stop[0] = 1
        finished.wait()
        raise
    done, value = result[0]
    if not done:
        raise value
    return value


def _frame(values, rows, settings):
    import pandas

    index = pandas.RangeIndex(rows, name="hour")
    frame = pandas.DataFrame({name: column[:rows] for name, column in values.items()}, index=index, copy=False)
    frame.attrs["parameters"] = _used(settings)
    frame.attrs["units"] = dict(UNITS)
    frame.attrs["parameter_units"] = dict(_PARAMETER_UNITS)
    return frame


def _used(settings):
    """Every parameter's text as the run took it: the given ones, the exact run's for the rest."""
    given = dict(settings)
    return {keyword: given.get(option, exact) for keyword, (option, _m, _a, exact) in zip(_KEYWORDS, _DESCRIPTIONS)}


def run(*, as_frame=True, measurements=None, **parameters):
    """Runs the model and returns every hour's six values, each the double the run stores.

    Parameters
    ----------
    as_frame : bool, default True
        A pandas DataFrame indexed by hour; False for a dict of numpy
        float64 arrays keyed by column.
    measurements : Series, DataFrame, (hours, temperatures) or array, optional
        A record of measured temperatures (K) for the filter: a Series
        indexed by hour, a DataFrame with hour and temperature columns,
        a pair of arrays, or one array by hour (NaN: no measurement).
        An hour with a measurement corrects with it, one without takes
        no correction; an empty record is the free run. None: the
        classic run, whose filter corrects with its own estimate.
{parameters}
    Returns
    -------
    pandas.DataFrame or dict of numpy.ndarray
        The columns {columns}, one row per hour; with measurements, the
        filter's too ({filter_columns}). The frame's attrs hold the
        parameters as the run took them ("parameters"), the columns'
        units ("units") and the parameters' ("parameter_units"); with
        measurements, "measurements_used" and "log_likelihood".

    Raises
    ------
    ParameterError
        A parameter the model does not take; the message is its option's reason.
    ArithmeticFault
        The run's arithmetic failed at an hour; its rows holds the hours before it.
    KeyboardInterrupt
        Ctrl-C: the run stops at its next hour and nothing is returned.
    """
    settings = _settings(parameters)
    ok, reason, hours = _sunheat.check(settings)
    if not ok:
        raise ParameterError(reason)
    names = COLUMNS if measurements is None else COLUMNS + FILTER_COLUMNS
    values = {name: numpy.empty(hours, dtype=numpy.float64) for name in names}
    filtered = None
    if measurements is None:
        outcome = _interruptible(_sunheat.columns, settings, tuple(values[name] for name in COLUMNS))
    else:
        record = _measurements(measurements)
        outcome, *filtered = _interruptible(_sunheat.filter, settings, tuple(values[name] for name in COLUMNS),
                                            tuple(values[name] for name in FILTER_COLUMNS), *record)
    ending, fault, hour, rows = _refuse(outcome)
    if ending == _ARITHMETIC_FAULT:
        made = {name: values[name][:rows] for name in names}
        raise ArithmeticFault(_FAULT_KINDS[fault], hour, _frame(values, rows, settings) if as_frame else made)
    if not as_frame:
        return values
    frame = _frame(values, rows, settings)
    if filtered is not None:
        frame.attrs["units"].update(_FILTER_UNITS)
        frame.attrs.update(zip(_FILTER_SUMMARY, filtered))
    return frame


def table(**parameters):
    """The table's bytes exactly as sunheat-model writes them for the same options.

    Parameters
    ----------
{parameters}
    Returns
    -------
    bytes
        The header and a row for each hour, each line ending in CR LF.

    Raises
    ------
    ParameterError
        A parameter the model does not take; the message is its option's reason.
    ArithmeticFault
        The run's arithmetic failed at an hour; its rows holds the table's
        bytes up to that hour.
    KeyboardInterrupt
        Ctrl-C: the run stops at its next hour and nothing is returned.
    """
    data, outcome = _interruptible(_sunheat.table, _settings(parameters))
    ending, fault, hour, _rows = _refuse(outcome)
    if ending == _ARITHMETIC_FAULT:
        raise ArithmeticFault(_FAULT_KINDS[fault], hour, data)
    return data


# The filter's columns and summary fields, for a run with measurements.
FILTER_COLUMNS = tuple(name for name, _column, _meaning, _unit in _FACTS["filter_columns"])
_FILTER_UNITS = {name: unit for name, _column, _meaning, unit in _FACTS["filter_columns"]}
_FILTER_SUMMARY = tuple(name for name, _column, _meaning, _unit in _FACTS["filter_summary"])


def _measurements(measurements):
    """A record of measurements as the library takes it: int32 hours and
    float64 temperatures. Taken: a pandas Series indexed by hour, a
    DataFrame with hour and temperature columns (or its index the hour), a
    pair (hours, temperatures), or one array of temperatures indexed by
    hour; a NaN temperature is no measurement."""
    import pandas

    if isinstance(measurements, pandas.DataFrame):
        if "temperature" not in measurements.columns:
            raise ParameterError("measurements: a DataFrame needs a temperature column")
        hours = measurements["hour"] if "hour" in measurements.columns else measurements.index
        temperatures = measurements["temperature"]
    elif isinstance(measurements, pandas.Series):
        hours, temperatures = measurements.index, measurements
    elif isinstance(measurements, tuple) and len(measurements) == 2:
        hours, temperatures = measurements
    else:
        temperatures = numpy.asarray(measurements, dtype=numpy.float64)
        if temperatures.ndim != 1:
            raise ParameterError(f"measurements: one array of temperatures by hour, not {temperatures.ndim} dimensions")
        hours = numpy.arange(len(temperatures))
    hours = numpy.asarray(hours)
    try:
        temperatures = numpy.asarray(temperatures, dtype=numpy.float64)
    except (TypeError, ValueError):
        raise ParameterError("measurements: temperatures that are not numbers") from None
    if hours.shape != temperatures.shape or hours.ndim != 1:
        raise ParameterError(f"measurements: {hours.size} hours and {temperatures.size} temperatures")
    given = ~numpy.isnan(temperatures)
    hours, temperatures = hours[given], temperatures[given]
    if hours.dtype.kind not in "iuf":
        raise ParameterError("measurements: the hours must be numbers")
    unfit = numpy.flatnonzero((hours != numpy.floor(hours)) | (hours < -2**31) | (hours > 2**31 - 1)) if hours.size else ()
    if len(unfit):
        # An hour no int32 holds. The entries before it are checked as the
        # library checks any record (a run of one hour refuses a bad one
        # before it starts), so that an earlier fault is named first; then
        # the library's reader refuses the hour as text, in the words a
        # file of the same record gets.
        first = int(unfit[0])
        _values, outcome = _sunheat.summary([("hours", "1")], numpy.ascontiguousarray(hours[:first], dtype=numpy.int32),
                                            numpy.ascontiguousarray(temperatures[:first]))
        _refuse(outcome)
        _hours, _temperatures, _line, reason = _sunheat.read_measurements(f"{_hour_text(hours[first])};0\n".encode())
        raise ParameterError(f"the measurements: measurement {first}: {reason}")
    return numpy.ascontiguousarray(hours, dtype=numpy.int32), numpy.ascontiguousarray(temperatures)


def _hour_text(hour):
    """An hour as the reader takes it: an integer's digits, a float's
    shortest repr."""
    return str(int(hour)) if isinstance(hour, numbers.Integral) else repr(float(hour))


def read_measurements(source):
    """Reads a record of measured temperatures in sunheat-model's form.

    Parameters
    ----------
    source : str, os.PathLike or binary file
        A file of "hour;temperature" or "hour,temperature" lines (K), an
        optional header line, "#" comments, LF or CR LF; "-" is not
        standard input here.

    Returns
    -------
    pandas.Series
        The temperatures indexed by hour (int32), named "temperature",
        for run(measurements=...).

    Raises
    ------
    ParameterError
        A line the record cannot take: "FILE:LINE: reason", as
        sunheat-model --measurements says it.
    OSError
        The file cannot be read.
    """
    import pandas

    if hasattr(source, "read"):
        text, name = source.read(), getattr(source, "name", "<file>")
    else:
        with open(source, "rb") as file:
            text, name = file.read(), os.fsdecode(source)
    hours, temperatures, line, reason = _sunheat.read_measurements(text)
    if hours is None:
        raise ParameterError(f"{name}:{line}: {reason}")
    index = pandas.Index(numpy.frombuffer(hours, dtype=numpy.int32), name="hour")
    return pandas.Series(numpy.frombuffer(temperatures, dtype=numpy.float64), index=index, name="temperature")


# The summary's results by the library's names, after the latitude (its
# first summary field, which the parameters give here).
_SUMMARY_RESULTS = tuple(name for name, _column, _meaning, _unit in _FACTS["summary"][1:])
_SUMMARY_UNITS = {name: unit for name, _column, _meaning, unit in _FACTS["summary"][1:]}


# The summary's keys in their order.
_SUMMARY_KEYS = (("latitude", "latitude_radians") + tuple(keyword for keyword in _KEYWORDS if keyword != "latitude")
                 + _SUMMARY_RESULTS)


def _summary_of(settings, values, measured=False):
    """The summary's dict: the parameters as given (the latitude in degrees,
    as given, and in radians), then the run's results."""
    used = _used(settings)
    result = {}
    for keyword in _KEYWORDS:
        text = used[keyword]
        if keyword == "latitude":
            # Degrees as given; radians given are the library's degrees.
            result["latitude"] = values[0] if text.endswith("rad") else float(text)
            result["latitude_radians"] = values[1]
        elif keyword == "hours":
            result["hours"] = values[2]
        else:
            result[keyword] = float(text)
    result.update(zip(_SUMMARY_RESULTS, values[3:]))
    if measured:
        result.update(zip(_FILTER_SUMMARY, values[3 + len(_SUMMARY_RESULTS):]))
    return result


def summary(*, measurements=None, **parameters):
    """What sunheat-model --summary reports of a run, as a dict of numbers.

    Parameters
    ----------
    measurements : Series, DataFrame, (hours, temperatures) or array, optional
        A record of measured temperatures for the filter, as run() takes it.
{parameters}
    Returns
    -------
    dict of str to float or int
        The parameters by keyword, as given (the latitude in degrees as
        given, and latitude_radians as the run holds it; the hours), then
        {results} With measurements, measurements_used and log_likelihood
        (ln L of the record, Gaussian in the filter's innovations).

    Raises
    ------
    ParameterError
        A parameter the model does not take; the message is its option's reason.
    ArithmeticFault
        The run's arithmetic failed at an hour (rows None).
    KeyboardInterrupt
        Ctrl-C: the run stops at its next hour and nothing is returned.
    """
    settings = _settings(parameters)
    record = () if measurements is None else _measurements(measurements)
    values, outcome = _interruptible(_sunheat.summary, settings, *(record or (None, None)))
    ending, fault, hour, _rows = _refuse(outcome)
    if ending == _ARITHMETIC_FAULT:
        raise ArithmeticFault(_FAULT_KINDS[fault], hour, None)
    return _summary_of(settings, values, measured=bool(record))


def study(sets, *, workers=None, progress=False):
    """Runs many parameter sets at once on this machine's cores and returns their summaries.

    Parameters
    ----------
    sets : iterable of dict
        Each a run's parameters by keyword, as summary() takes them, with
        its measurements where it has some.
    workers : int, optional
        Runs at a time; the machine's cores where not given.
    progress : bool or callable, default False
        True shows the runs done (with tqdm where it is installed, else a
        line on standard error); a callable is called with (done, total)
        as each run ends.

    Returns
    -------
    pandas.DataFrame
        One row per set, in the sets' order, with summary()'s columns.

    Raises
    ------
    ParameterError, ArithmeticFault
        The first set, in the sets' order, that failed; no frame.
    KeyboardInterrupt
        Ctrl-C: every run stops at its next hour.
    """
    import pandas

    all_settings, records = [], []
    for parameters in sets:
        parameters = dict(parameters)
        measurements = parameters.pop("measurements", None)
        all_settings.append(_settings(parameters))
        records.append(() if measurements is None else _measurements(measurements))
    total = len(all_settings)
    workers = workers or os.cpu_count() or 1
    if workers < 1:
        raise ValueError(f"workers={workers}: 1 or more")
    report = _progress(progress, total)
    stop = array.array("i", [0])
    results = [None] * total
    with concurrent.futures.ThreadPoolExecutor(max_workers=workers, thread_name_prefix="sunheat study") as pool:
        futures = {pool.submit(_sunheat.summary, settings, *(record or (None, None)), stop): index
                   for index, (settings, record) in enumerate(zip(all_settings, records))}
        try:
            for done, future in enumerate(concurrent.futures.as_completed(futures), 1):
                results[futures[future]] = future.result()
                report(done)
        except BaseException:
            stop[0] = 1
            for future in futures:
                future.cancel()
            raise
        finally:
            report(None)
    rows = []
    for settings, record, (values, outcome) in zip(all_settings, records, results):
        ending, fault, hour, _rows = _refuse(outcome)
        if ending == _ARITHMETIC_FAULT:
            raise ArithmeticFault(_FAULT_KINDS[fault], hour, None)
        rows.append(_summary_of(settings, values, measured=bool(record)))
    measured = any(records)
    return pandas.DataFrame(rows, columns=list(_SUMMARY_KEYS + (_FILTER_SUMMARY if measured else ())))


def _progress(progress, total):
    """A function of the runs done (None at the end) that shows them as asked."""
    if callable(progress):
        return lambda done: done is not None and progress(done, total)
    if not progress:
        return lambda done: None
    try:
        import tqdm
    except ImportError:
        def line(done):
            if done is None:
                sys.stderr.write("\n")
            else:
                sys.stderr.write(f"\rsunheat.study: {done} of {total} runs")
            sys.stderr.flush()
        return line
    bar = tqdm.tqdm(total=total, unit="run", desc="sunheat.study")

    def advance(done):
        if done is None:
            bar.close()
        else:
            bar.update(done - bar.n)
    return advance


def parameters():
    """The parameters by keyword: each one's option, meaning, unit, what it accepts and the exact run's value."""
    return {
        keyword: {"option": f"--{name}", "meaning": meaning, "unit": _PARAMETER_UNITS[keyword], "accepted": accepted,
                  "exact": exact}
        for keyword, (name, meaning, accepted, exact) in zip(_KEYWORDS, _DESCRIPTIONS)
    }


def _exact_default(text):
    """The exact run's text as the value a user would write: an int, a
    float that reads back as the same text, else the text itself."""
    if text.isdigit():
        return int(text)
    try:
        number = float(text)
    except ValueError:
        return text
    # The float's shortest text means the same decimal: the same value.
    return number if decimal.Decimal(repr(number)) == decimal.Decimal(text) else text


# Every entry's signature names the parameters as keywords with the exact
# run's values, and its docstring describes each, from the library's one
# table, so that help(), inspect.signature and editors offer them.
def _parameter_doc(keyword, meaning, accepted, exact):
    unit = _PARAMETER_UNITS[keyword]
    meaning = meaning.removesuffix(f", {unit}")  # the option's meaning ends with its unit
    text = f"{meaning[0].upper()}{meaning[1:]}. Unit: {unit}. Accepted: {accepted}."
    lines = textwrap.wrap(text, width=70, initial_indent=" " * 8, subsequent_indent=" " * 8)
    return f"    {keyword} : float, int, str or Decimal, default {_exact_default(exact)!r}\n" + "\n".join(lines) + "\n"


_PARAMETER_DOCS = "".join(
    _parameter_doc(keyword, meaning, accepted, exact)
    for keyword, (_name, meaning, accepted, exact) in zip(_KEYWORDS, _DESCRIPTIONS)
)
_PARAMETER_SIGNATURE = [
    inspect.Parameter(keyword, inspect.Parameter.KEYWORD_ONLY, default=_exact_default(exact))
    for keyword, (_name, _meaning, _accepted, exact) in zip(_KEYWORDS, _DESCRIPTIONS)
]
run.__doc__ = (run.__doc__.replace("{parameters}", _PARAMETER_DOCS).replace("{columns}", ", ".join(COLUMNS))
               .replace("{filter_columns}", ", ".join(FILTER_COLUMNS)))
table.__doc__ = table.__doc__.replace("{parameters}", _PARAMETER_DOCS)
summary.__doc__ = summary.__doc__.replace("{parameters}", _PARAMETER_DOCS).replace(
    "{results}", textwrap.fill(", ".join(f"{name} ({unit})" for name, unit in _SUMMARY_UNITS.items()) + ".",
                               width=70, subsequent_indent=" " * 8))
_MEASUREMENTS_PARAMETER = inspect.Parameter("measurements", inspect.Parameter.KEYWORD_ONLY, default=None)
run.__signature__ = inspect.Signature(
    [inspect.Parameter("as_frame", inspect.Parameter.KEYWORD_ONLY, default=True), _MEASUREMENTS_PARAMETER]
    + _PARAMETER_SIGNATURE)
table.__signature__ = inspect.Signature(_PARAMETER_SIGNATURE)
summary.__signature__ = inspect.Signature([_MEASUREMENTS_PARAMETER] + _PARAMETER_SIGNATURE)
