from typing import Literal, Union, overload

import numpy
import pandas

__version__: str
COLUMNS: tuple[str, ...]

Value = Union[float, int, str]

class ParameterError(ValueError): ...

class ArithmeticFault(ArithmeticError):
    kind: str
    hour: int
    rows: object
    def __init__(self, kind: str, hour: int, rows: object) -> None: ...

@overload
def run(*, as_frame: Literal[True] = ..., **parameters: Value) -> pandas.DataFrame: ...
@overload
def run(*, as_frame: Literal[False], **parameters: Value) -> dict[str, numpy.ndarray]: ...
def table(**parameters: Value) -> bytes: ...
def summary(**parameters: Value) -> dict[str, float]: ...
def parameters() -> dict[str, dict[str, str]]: ...
