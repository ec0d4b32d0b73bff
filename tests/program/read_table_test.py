#!/usr/bin/env python3
"""The table loads with Python's csv module as the README says: a header of
six names, then 26,300 rows of six floats, with ';' as the delimiter and
CR LF line ends.

    read_table_test.py SUNHEAT_BINARY
"""
import csv
import io
import subprocess
import sys

table = subprocess.run([sys.argv[1]], check=True, stdout=subprocess.PIPE).stdout
rows = list(csv.reader(io.StringIO(table.decode("ascii"), newline=""), delimiter=";"))
header, data = rows[0], rows[1:]
assert header == ["Den", "Teplota", "sin elevace", "dec sun", "sinus omega", "zareni SV"], header
assert len(data) == 26300, len(data)
values = [[float(field) for field in row] for row in data]
assert all(len(row) == 6 for row in values)
assert values[0][1] == 300.0 and values[0][3] == 23.5, values[0]
assert abs(values[-1][0] - 26299 / 24) < 1e-9, values[-1]
assert table.count(b"\r\n") == 26301 and table.count(b"\n") == 26301
print(f"read {len(data)} rows of {len(header)} floats")

# pandas, as the README shows it. Its default float parser is fast but not
# exact (it reads some of these values one unit off in the last bit);
# float_precision="round_trip" reads every value as Python's float() does.
try:
    import pandas
except ImportError:
    print("pandas is not installed: its reading not checked")
    sys.exit(0)
frame = pandas.read_csv(io.BytesIO(table), sep=";", float_precision="round_trip")
assert list(frame.columns) == header, list(frame.columns)
assert frame.shape == (26300, 6), frame.shape
exact = frame.to_numpy()
wrong = sum(1 for i, row in enumerate(values) for j, v in enumerate(row) if exact[i][j] != v)
assert wrong == 0, f"round_trip: {wrong} values differ from float()"
fast = pandas.read_csv(io.BytesIO(table), sep=";").to_numpy()
off = sum(1 for i, row in enumerate(values) for j, v in enumerate(row) if fast[i][j] != v)
print(f"pandas {pandas.__version__}: round_trip reads all {26300 * 6} values as float() does; "
      f"the default parser reads {off} of them differently")
