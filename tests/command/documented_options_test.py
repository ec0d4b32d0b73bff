#!/usr/bin/env python3
"""The README's table of options and the manual page's option list hold
what sunheat-model --list-parameters says: every parameter, each with its
exact run's value, and no parameter the program does not have.

    documented_options_test.py SUNHEAT_MODEL README MANUAL_PAGE
"""
import re
import subprocess
import sys


def main():
    model, readme_path, manual_path = sys.argv[1:4]
    listed = subprocess.run([model, "--list-parameters"], check=True, capture_output=True, text=True).stdout
    parameters = {}
    for line in listed.splitlines():
        name, _meaning, _accepted, exact = line.split("\t")
        parameters[name] = exact
    problems = []

    # The README: rows of the options' table, "| `--name`, `--other` | ... | values | ...".
    with open(readme_path, encoding="utf-8") as readme:
        rows = [line for line in readme if line.startswith("| `--")]
    documented = {}
    for row in rows:
        cells = [cell.strip() for cell in row.strip().strip("|").split("|")]
        names = re.findall(r"`--([a-z-]+)`", cells[0])
        values = [value.strip().strip("`") for value in cells[2].split(",")]
        if len(values) != len(names):
            problems.append(f"README: {cells[0]}: {len(names)} options, {len(values)} values")
            continue
        documented.update(zip(names, values))
    for name, exact in parameters.items():
        if name not in documented:
            problems.append(f"README: --{name} is not in the options' table")
        elif documented[name] != exact:
            problems.append(f"README: --{name}'s exact run is {documented[name]!r}, the program's {exact!r}")
    for name in documented:
        if name not in parameters:
            problems.append(f"README: --{name} is in the options' table but is no parameter")

    # The manual page: ".BI \-\-name " value"" and, in its paragraph, "The exact run: VALUE".
    with open(manual_path, encoding="utf-8") as manual:
        text = manual.read()
    entries = re.findall(r'^\.BI \\-\\-([a-z\\-]+) "[^"]*"\n(.*?)(?=^\.TP|^\.SH)', text, re.M | re.S)
    manual_exact = {}
    for raw_name, paragraph in entries:
        name = raw_name.replace("\\-", "-")
        found = re.search(r"The\s+exact\s+run:\s+(\S+)", paragraph.replace("\\-", "-"))
        manual_exact[name] = found.group(1).rstrip(".,;") if found else None
    for name, exact in parameters.items():
        if name not in manual_exact:
            problems.append(f"manual page: --{name} is not among the options")
        elif manual_exact[name] != exact:
            problems.append(f"manual page: --{name}'s exact run is {manual_exact[name]!r}, the program's {exact!r}")
    # The command's own options that take a value (a file): no parameter,
    # in the manual as an option all the same, and in --help.
    own = {"measurements"}
    usage = subprocess.run([model, "--help"], capture_output=True, text=True, check=True).stdout
    for name in own:
        if name not in manual_exact:
            problems.append(f"manual page: --{name} is not among the options")
        if f"--{name}" not in usage:
            problems.append(f"--help: --{name} is not named")
    for name in manual_exact:
        if name not in parameters and name not in own:
            problems.append(f"manual page: --{name} takes a value but is no parameter")

    for problem in problems:
        print(problem)
    if problems:
        return 1
    print(f"{len(parameters)} parameters, each in the README's table and the manual page with its exact run's value")
    return 0


if __name__ == "__main__":
    sys.exit(main())
