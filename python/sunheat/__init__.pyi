from decimal import Decimal
from fractions import Fraction
from typing import Callable, Iterable, Literal, Mapping, Union, overload

import numpy
import pandas

__version__: str
COLUMNS: tuple[str, ...]
UNITS: dict[str, str]

# A parameter's value: a number, or the option's own text ("0.89011792rad").
Value = Union[float, int, str, Decimal, Fraction]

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
    sets: Iterable[Mapping[str, Value]],
    *,
    workers: int | None = ...,
    progress: bool | Callable[[int, int], object] = ...,
) -> pandas.DataFrame: ...
def parameters() -> dict[str, dict[str, str]]: ...
