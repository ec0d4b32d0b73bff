from decimal import Decimal
from fractions import Fraction
import os
from typing import BinaryIO, Callable, Iterable, Literal, Mapping, Sequence, Union, overload

import numpy
import pandas

__version__: str
COLUMNS: tuple[str, ...]
FILTER_COLUMNS: tuple[str, ...]
UNITS: dict[str, str]

# A parameter's value: a number, or the option's own text ("0.89011792rad").
Value = Union[float, int, str, Decimal, Fraction]
# A record of measured temperatures: a Series by hour, a DataFrame with hour
# and temperature columns, (hours, temperatures), or one array by hour.
Measurements = Union[pandas.Series, pandas.DataFrame, tuple[object, object], Sequence[float], numpy.ndarray]

class ParameterError(ValueError): ...

class ArithmeticFault(ArithmeticError):
    kind: str
    hour: int
    rows: object
    def __init__(self, kind: str, hour: int, rows: object) -> None: ...

@overload
def run(
    *,
    as_frame: Literal[True] = ...,
    measurements: Measurements | None = ...,
    latitude: Value = ...,
    hours: Value = ...,
    initial_temperature: Value = ...,
    process_noise: Value = ...,
    measurement_noise: Value = ...,
    initial_variance: Value = ...,
    transition: Value = ...,
    stefan_boltzmann: Value = ...,
    solar_intensity: Value = ...,
    heat_factor: Value = ...,
    year_hours: Value = ...,
    declination_amplitude: Value = ...,
) -> pandas.DataFrame: ...
@overload
def run(
    *,
    as_frame: Literal[False],
    measurements: Measurements | None = ...,
    latitude: Value = ...,
    hours: Value = ...,
    initial_temperature: Value = ...,
    process_noise: Value = ...,
    measurement_noise: Value = ...,
    initial_variance: Value = ...,
    transition: Value = ...,
    stefan_boltzmann: Value = ...,
    solar_intensity: Value = ...,
    heat_factor: Value = ...,
    year_hours: Value = ...,
    declination_amplitude: Value = ...,
) -> dict[str, numpy.ndarray]: ...
def table(
    *,
    latitude: Value = ...,
    hours: Value = ...,
    initial_temperature: Value = ...,
    process_noise: Value = ...,
    measurement_noise: Value = ...,
    initial_variance: Value = ...,
    transition: Value = ...,
    stefan_boltzmann: Value = ...,
    solar_intensity: Value = ...,
    heat_factor: Value = ...,
    year_hours: Value = ...,
    declination_amplitude: Value = ...,
) -> bytes: ...
def summary(
    *,
    measurements: Measurements | None = ...,
    latitude: Value = ...,
    hours: Value = ...,
    initial_temperature: Value = ...,
    process_noise: Value = ...,
    measurement_noise: Value = ...,
    initial_variance: Value = ...,
    transition: Value = ...,
    stefan_boltzmann: Value = ...,
    solar_intensity: Value = ...,
    heat_factor: Value = ...,
    year_hours: Value = ...,
    declination_amplitude: Value = ...,
) -> dict[str, float]: ...
def study(
    sets: Iterable[Mapping[str, Value | Measurements]],
    *,
    workers: int | None = ...,
    progress: bool | Callable[[int, int], object] = ...,
) -> pandas.DataFrame: ...
def parameters() -> dict[str, dict[str, str]]: ...
def read_measurements(source: str | os.PathLike[str] | BinaryIO) -> pandas.Series: ...
