#!/usr/bin/env bash
# sunheat-model: with no options, with the exact run's parameters spelled
# out (both option forms) and through --print-parameters, the pinned table;
# other parameters reach the table (its length, the latitude); a printed
# command line reads back to the same run; every bad option is status 2,
# one line on standard error naming it, nothing on standard output; a run
# whose arithmetic overflows ends as sunheat ends on a fault: the rows
# before it, the failure report, status 1.
#   model_test.sh SUNHEAT_MODEL PINNED_SHA256_FILE
set -uo pipefail
model=$1
pinned=$(cat "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"

hash_of() { "$model" "$@" | sha256sum | cut -d' ' -f1; }

check "no options: the exact table" test "$(hash_of)" = "$pinned"
exact=(--latitude 0.89011792rad --hours 26300 --initial-temperature 300 --process-noise 0.5 --measurement-noise 0.2
       --initial-variance 0.6 --transition 1 --stefan-boltzmann 5.6704e-8 --solar-intensity 1368 --heat-factor 0.001
       --year-hours 8766.24 --declination-amplitude 23.5)
check "the exact run's parameters spelled out: the exact table" test "$(hash_of "${exact[@]}")" = "$pinned"
joined=()
for ((i = 0; i < ${#exact[@]}; i += 2)); do joined+=("${exact[i]}=${exact[i + 1]}"); done
check "  and as --name=value" test "$(hash_of "${joined[@]}")" = "$pinned"
"$model" --print-parameters > "$work/printed"
check "--print-parameters of no options is the exact run's line" \
  test "$(cat "$work/printed")" = "sunheat-model ${exact[*]}"
read -r -a printed < "$work/printed"
check "  which reads back to the exact table" test "$(hash_of "${printed[@]:1}")" = "$pinned"
# The list a tool reads: every option once, four fields, and the exact
# run's values from it give the exact table.
"$model" --list-parameters > "$work/listed"
check "--list-parameters: 12 lines of four tab-separated fields" \
  sh -c "[ \$(wc -l < '$work/listed') -eq 12 ] && awk -F '\t' 'NF != 4 { exit 1 }' '$work/listed'"
mapfile -t listed < <(awk -F '\t' '{ print "--" $1 "=" $4 }' "$work/listed")
check "  its exact values spelled out give the exact table" test "$(hash_of "${listed[@]}")" = "$pinned"

# Other parameters: the printed line of a short run reads back to it.
other=(--latitude -33.87 --hours 100 --process-noise 2 --heat-factor 0.0025 --year-hours 240)
"$model" "${other[@]}" > "$work/other.csv"
check "a short run with other parameters: status 0, its 101 lines" \
  sh -c "test \$? -eq 0 && test \$(wc -l < '$work/other.csv') -eq 101"
"$model" "${other[@]}" --print-parameters > "$work/other-printed"
read -r -a printed < "$work/other-printed"
check "  its printed command line reads back to the same table" \
  test "$(hash_of "${printed[@]:1}")" = "$(sha256sum < "$work/other.csv" | cut -d' ' -f1)"
"$model" --hours 1 > "$work/exact-hour.csv"
check "  and differs from the exact run from its first row" \
  test "$(sed -n 2p "$work/other.csv" | cut -d';' -f3)" != "$(sed -n 2p "$work/exact-hour.csv" | cut -d';' -f3)"
"$model" --latitude 0 --hours 8766 > "$work/year.csv"
check "8,766 hours: 8,767 lines of the table's width" \
  sh -c "test \$(wc -l < '$work/year.csv') -eq 8767 && test \$(wc -c < '$work/year.csv') -eq \$((55 + 8766 * 145))"
check "  the last row is hour 8,765, day 365.208..." \
  sh -c "tail -n 1 '$work/year.csv' | grep -q '^ 3.65208333333333E+0002;'"
# 51 degrees is the double nearest 51 pi / 180 in radians, 0.89011791851710809
# (worked out with MPFR at 3,000 bits); one bit off gives another table.
check "51 degrees: the radians nearest 51 pi / 180" \
  test "$(hash_of --latitude 51 --hours 500)" = "$(hash_of --latitude 0.89011791851710809rad --hours 500)"
check "  not their neighbour's" \
  test "$(hash_of --latitude 51 --hours 500)" != "$(hash_of --latitude 0.890117918517108rad --hours 500)"

# Bad options: status 2, one line naming the option, nothing written.
while IFS='|' read -r arguments named; do
  # shellcheck disable=SC2086
  "$model" $arguments > "$work/bad.out" 2> "$work/bad.err"
  status=$?
  refused() { [ "$status" -eq 2 ] && [ "$(wc -l < "$work/bad.err")" -eq 1 ] && grep -qF -- "$named" "$work/bad.err" &&
              [ ! -s "$work/bad.out" ] || { echo "  status $status: $(cat "$work/bad.err")"; return 1; }; }
  check "bad: $arguments: status 2, one line naming $named, nothing on standard output" refused
done <<'CASES'
--frobnicate 1|unknown option --frobnicate
table.csv|table.csv: not an option
--hours|--hours needs a value
--hours 0|--hours 0: out of range
--hours 2147483648|--hours 2147483648: out of range
--hours 12.5|--hours 12.5: not a whole number
--latitude 90.5|--latitude 90.5: beyond a pole
--latitude -1.6rad|--latitude -1.6rad: beyond a pole
--latitude north|--latitude north: not a decimal number
--initial-temperature nan|--initial-temperature nan: not a decimal number
--initial-temperature inf|--initial-temperature inf: not a decimal number
--initial-temperature 1e400|--initial-temperature 1e400: beyond the range of a double
--process-noise -0.1|--process-noise -0.1: below 0
--measurement-noise -1|--measurement-noise -1: below 0
--initial-variance -2|--initial-variance -2: below 0
--process-noise 0 --measurement-noise 0|both 0 make the gain's divisor 0
--stefan-boltzmann -1e-8|--stefan-boltzmann -1e-8: below 0
--solar-intensity -1|--solar-intensity -1: below 0
--heat-factor 1e5000|--heat-factor 1e5000: beyond the range of an 80-bit extended value
--year-hours 0|--year-hours 0: below 1
--year-hours -8766|--year-hours -8766: below 1
--declination-amplitude 91|--declination-amplitude 91: out of range
--transition 0x10|--transition 0x10: not a decimal number
CASES

# Arithmetic out of range: the run of the same parameters one hour long
# is complete, and is exactly what comes before the report.
"$model" --initial-temperature 1e300 --hours 1 > "$work/one.csv"
check "a huge temperature's first hour is complete" test $? -eq 0
"$model" --initial-temperature 1e300 --hours 10 > "$work/overflow.csv" 2> "$work/overflow.err"
check "its second hour overflows: status 1" test $? -eq 1
size=$(wc -c < "$work/one.csv")
check "  the rows before it, exactly" cmp -s "$work/one.csv" <(head -c "$size" "$work/overflow.csv")
check "  then the failure report" \
  sh -c "tail -c +$((size + 1)) '$work/overflow.csv' | grep -aqz 'Exception EOverflow in module sunheat-model at [0-9A-F]*\.'"
check "  and nothing on standard error" test ! -s "$work/overflow.err"

# The summary: its numbers against the table of the same run, read apart
# (the lowest and highest temperature and their hours, the mean, the last,
# the mean net radiation, the highest sine of the elevation).
for arguments in "" "--latitude 40.7 --hours 8766" "--latitude -70 --hours 3000 --heat-factor 0.004"; do
  # shellcheck disable=SC2086
  "$model" $arguments > "$work/summarised.csv"
  # shellcheck disable=SC2086
  "$model" $arguments --summary > "$work/summary.csv"
  check "summary of '$arguments': its header and one line; its numbers as the table's" \
    python3 - "$work/summarised.csv" "$work/summary.csv" <<'PY'
import sys
rows = [line.split(";") for line in open(sys.argv[1], newline="").read().split("\r\n")[1:-1]]
header, line = open(sys.argv[2], newline="").read().split("\r\n")[:2]
names = header.split(";")
got = dict(zip(names, line.split(";")))
temperatures = [row[1] for row in rows]
values = [float(t) for t in temperatures]
low = min(values); high = max(values)
checks = [
    got["lowest temperature"] == temperatures[values.index(low)],
    int(got["hour of lowest"]) in [h for h, v in enumerate(values) if v == low],
    int(got["hour of highest"]) in [h for h, v in enumerate(values) if v == high],
    got["highest temperature"] == temperatures[values.index(high)],
    got["last temperature"] == temperatures[-1],
    abs(float(got["mean temperature"]) - sum(values) / len(values)) < 1e-9 * abs(sum(values) / len(values)),
    abs(float(got["mean net radiation"]) - sum(float(r[5]) for r in rows) / len(rows)) < 1e-9 * 1000,
    got["highest sin elevace"] == max((r[2] for r in rows), key=float),
    len(names) == len(set(names)) == 20,
]
if not all(checks):
    print("  ", checks, got)
    sys.exit(1)
PY
done
"$model" --summary --no-header --hours 100 > "$work/no-header.csv"
check "--no-header: the line alone" sh -c "test \$(wc -l < '$work/no-header.csv') -eq 1 && ! grep -q latitude '$work/no-header.csv'"
"$model" --summary --initial-temperature 1e300 --hours 10 > "$work/summary-overflow.csv"
status=$?
check "a summary run that overflows: status 1, the header, then the report" \
  sh -c "test $status -eq 1 && head -n 1 '$work/summary-overflow.csv' | grep -q '^latitude;' && grep -aq 'Exception EOverflow' '$work/summary-overflow.csv'"

"$model" --help > "$work/help"
for name in latitude hours initial-temperature process-noise measurement-noise initial-variance transition \
            stefan-boltzmann solar-intensity heat-factor year-hours declination-amplitude print-parameters summary \
            no-header; do
  check "--help names --$name" grep -q -- "--$name" "$work/help"
done
check "--version" sh -c "'$model' --version | grep -q '^sunheat-model (sunheat) '"

finish
