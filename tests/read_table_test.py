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
