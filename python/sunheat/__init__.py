"""The sunheat model in Python: the hourly temperature of a surface warmed
by the sun and cooled by its own radiation, run by the same library as
sunheat and sunheat-model, to the bit.

    >>> import sunheat
    >>> frame = sunheat.run(latitude=40.7, hours=8766)
    >>> frame.temperature.iloc[-1]

run() gives the values as a pandas DataFrame (or a dict of numpy arrays),
table() the table's bytes as sunheat-model writes them, summary() what
sunheat-model --summary reports, parameters() what each parameter means
and accepts. Parameters are keywords named as sunheat-model's options with
underscores; a value means what the same text means on the command line:
a float is its shortest repr (heat_factor=0.001 is --heat-factor 0.001),
an int that integer (any length), a Decimal its digits exactly, a str the
option's own text (latitude="0.89011792rad").
Runs release the interpreter's lock, so threads run them side by side.
"""
import decimal
import math
import numbers

import numpy

from . import _sunheat

__all__ = ["run", "table", "summary", "parameters", "ParameterError", "ArithmeticFault", "COLUMNS", "__version__"]

__version__ = _sunheat.version()

# What the library's numbers and records mean, from the library itself.
_FACTS = _sunheat.facts()

# The table's columns, in its order, as the frame's and the dict's names.
COLUMNS = tuple(name for name, _column, _meaning, _unit in _FACTS["columns"])

# The library's outcome numbers, by their names, and its faults' names
# (the classes of the program's failure report).
_ENDINGS = {name: number for number, name in enumerate(_FACTS["endings"])}
_COMPLETE, _STOPPED = _ENDINGS["complete"], _ENDINGS["stopped"]
_INVALID_PARAMETERS, _ARITHMETIC_FAULT = _ENDINGS["invalid parameters"], _ENDINGS["arithmetic fault"]
_FAULT_KINDS = dict(enumerate(_FACTS["faults"]))

# (name with dashes, meaning, accepted, the exact run's text), in the record's order.
_DESCRIPTIONS = tuple(_sunheat.describe())
_KEYWORDS = tuple(name.replace("-", "_") for name, *_ in _DESCRIPTIONS)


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


def _frame(values, rows):
    import pandas

    index = pandas.RangeIndex(rows, name="hour")
    return pandas.DataFrame({name: values[name][:rows] for name in COLUMNS}, index=index, copy=False)


def run(*, as_frame=True, **parameters):
    """Runs the model and returns every hour's six values, each the double the run stores.

    As a pandas DataFrame indexed by hour (as_frame=True), or a dict of
    numpy float64 arrays keyed by column. Raises ParameterError for a
    parameter the model does not take and ArithmeticFault for a run whose
    arithmetic fails.
    """
    settings = _settings(parameters)
    ok, reason, hours = _sunheat.check(settings)
    if not ok:
        raise ParameterError(reason)
    values = {name: numpy.empty(hours, dtype=numpy.float64) for name in COLUMNS}
    ending, fault, hour, rows = _refuse(_sunheat.columns(settings, tuple(values[name] for name in COLUMNS)))
    if ending == _ARITHMETIC_FAULT:
        made = {name: values[name][:rows] for name in COLUMNS}
        raise ArithmeticFault(_FAULT_KINDS[fault], hour, _frame(values, rows) if as_frame else made)
    return _frame(values, rows) if as_frame else values


def table(**parameters):
    """The table's bytes exactly as sunheat-model writes them for the same options.

    Raises ParameterError, or ArithmeticFault whose rows are the table's
    bytes up to the hour that failed.
    """
    data, outcome = _sunheat.table(_settings(parameters))
    ending, fault, hour, _rows = _refuse(outcome)
    if ending == _ARITHMETIC_FAULT:
        raise ArithmeticFault(_FAULT_KINDS[fault], hour, data)
    return data


# The summary's results under the columns of sunheat-model --summary's
# header, after the latitude (the library's first summary field).
_SUMMARY_RESULTS = tuple(column for _name, column, _meaning, _unit in _FACTS["summary"][1:])


def summary(**parameters):
    """What sunheat-model --summary reports, as a dict of numbers under its header's names.

    The latitude in degrees and in radians, the hours, the other parameters
    as given, then the run's lowest and highest temperature and their
    hours, the mean and last temperature, the mean net radiation and the
    highest sine of the elevation.
    """
    settings = _settings(parameters)
    values, outcome = _sunheat.summary(settings)
    ending, fault, hour, _rows = _refuse(outcome)
    if ending == _ARITHMETIC_FAULT:
        raise ArithmeticFault(_FAULT_KINDS[fault], hour, None)
    given = dict(settings)
    result = {"latitude": values[0], "latitude rad": values[1], "hours": values[2]}
    for name, _meaning, _accepted, exact in _DESCRIPTIONS[2:]:
        result[name] = float(given.get(name, exact))
    result.update(zip(_SUMMARY_RESULTS, values[3:]))
    return result


def parameters():
    """The parameters by keyword: each one's option, meaning, what it accepts and the exact run's value."""
    return {
        keyword: {"option": f"--{name}", "meaning": meaning, "accepted": accepted, "exact": exact}
        for keyword, (name, meaning, accepted, exact) in zip(_KEYWORDS, _DESCRIPTIONS)
    }


def _parameter_lines():
    return "\n".join(
        f"    {keyword}: {meaning}; {accepted}. The exact run: {exact}."
        for keyword, (_name, meaning, accepted, exact) in zip(_KEYWORDS, _DESCRIPTIONS)
    )


# Every entry's help lists the parameters, from the library's one table.
for _entry in (run, table, summary):
    _entry.__doc__ += "\n    Parameters (keywords; none gives the exact run):\n" + _parameter_lines() + "\n"
del _entry
