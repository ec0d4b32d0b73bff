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

# Bad options: status 2, one line naming the option and the value, quoted,
# and why; nothing written.
while IFS='|' read -r arguments named; do
  # shellcheck disable=SC2086
  "$model" $arguments > "$work/bad.out" 2> "$work/bad.err"
  status=$?
  refused() { [ "$status" -eq 2 ] && [ "$(wc -l < "$work/bad.err")" -eq 1 ] && grep -qF -- "$named" "$work/bad.err" &&
              [ ! -s "$work/bad.out" ] || { echo "  status $status: $(cat "$work/bad.err")"; return 1; }; }
  check "bad: $arguments: status 2, one line naming $named, nothing on standard output" refused
done <<'CASES'
--frobnicate 1|unknown option "--frobnicate"
--lat 40|unknown option "--lat" (see sunheat-model --help)
table.csv|"table.csv": not an option
--hours|--hours needs a value
--hours 0|--hours "0": out of range
--hours -1|--hours "-1": out of range
--hours 2147483648|--hours "2147483648": out of range
--hours 1e30|--hours "1e30": out of range
--hours 12.5|--hours "12.5": not a whole number
--hours 26,300|--hours "26,300": not a decimal number (the decimal mark is a point)
--latitude 90.5|--latitude "90.5": beyond a pole
--latitude 90.000000000000001|--latitude "90.000000000000001": beyond a pole
--latitude 90.0000000000000028|--latitude "90.0000000000000028": beyond a pole
--latitude -90.00000000000000000000000001|beyond a pole
--latitude -1e305|--latitude "-1e305": beyond a pole; accepted: -90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad
--latitude -1.6rad|--latitude "-1.6rad": beyond a pole
--latitude 1e400rad|--latitude "1e400rad": beyond a pole
--latitude north|--latitude "north": not a decimal number
--latitude northrad|--latitude "northrad": not a decimal number
--latitude 40,7|--latitude "40,7": not a decimal number (the decimal mark is a point)
--latitude=|--latitude "": empty;
--initial-temperature nan|--initial-temperature "nan": not a decimal number
--initial-temperature inf|--initial-temperature "inf": not a decimal number
--initial-temperature 1e400|--initial-temperature "1e400": beyond the range of a double
--process-noise -0.1|--process-noise "-0.1": below 0
--process-noise -1e-310|--process-noise "-1e-310": below 0
--measurement-noise -1|--measurement-noise "-1": below 0
--initial-variance -2|--initial-variance "-2": below 0
--process-noise 0 --measurement-noise 0|both 0 make the gain's divisor 0
--stefan-boltzmann -1e-8|--stefan-boltzmann "-1e-8": below 0
--stefan-boltzmann -4.9e-324|--stefan-boltzmann "-4.9e-324": below 0
--solar-intensity -1|--solar-intensity "-1": below 0
--heat-factor 1e5000|--heat-factor "1e5000": beyond the range of an 80-bit extended value
--year-hours 0|--year-hours "0": below 1
--year-hours 0.9999999999999999999|--year-hours "0.9999999999999999999": below 1
--year-hours -8766|--year-hours "-8766": below 1
--declination-amplitude 91|--declination-amplitude "91": out of range
--declination-amplitude -90.0000000001|--declination-amplitude "-90.0000000001": out of range
--transition 0x10|--transition "0x10": not a decimal number
--no-header|--no-header: only with --summary
CASES

# The degrees of the midpoint between 0.7 and the next double, to 460
# decimals (MPFR at 6,000 bits; tests/text/decimal_to_binary_test.cpp makes
# such values itself): its radians lie within 2^-1500 of the midpoint,
# too close for pi's 1,024 bits to say which way they round.
midpoint_degrees=40.1070456591576252498696446625769506931929705219531532554829643085691996044363196234689867923733620610371747174620426636823626125380287752826673435178232180411157656019280806169672699309125360480345671767734774201480878142385639973517598488480512893666699756892977694982057670652809341215174509706632837540144524566893073637452142265209249246533104813129869049143207500242023975348285580216844776510098177963160276273390965763773574406281084578050657373966266140
"$model" --latitude "$midpoint_degrees" > /dev/null 2> "$work/midpoint.err"
check "degrees too close to a radians midpoint: refused, status 2, radians asked for" \
  sh -c "test $? -eq 2 && grep -qF ': too close to the midpoint of two doubles in radians; give it in radians; accepted: ' '$work/midpoint.err'"

# Values that show in the one line: a control character escaped, a blank
# kept visible, a long value shortened with its length, and the reason
# always there.
bad_line() { "$model" "$@" 2>&1 > /dev/null | cat -v; }
check "a newline in a value: one line, escaped" \
  test "$(bad_line --latitude $'1\n2')" = 'sunheat-model: --latitude "1\n2": not a decimal number; accepted: -90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad'
check "an escape character in an option: shown as \\x1b" \
  test "$(bad_line $'--\e[31mred')" = 'sunheat-model: unknown option "--\x1b[31mred" (see sunheat-model --help)'
check "a blank before a value: inside the quotes" \
  test "$(bad_line --latitude ' 40')" = 'sunheat-model: --latitude " 40": not a decimal number; accepted: -90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad'
long=$(printf '1234567890%.0s' $(seq 60))
check "a 600-digit value: shortened, with its length and the reason" \
  test "$(bad_line --latitude "$long")" = 'sunheat-model: --latitude "12345678901234567890...34567890" (600 characters): beyond a pole; accepted: -90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad'

# Values at the edge of their range and in the forms the numbers take are
# taken: status 0 and the run they say.
while IFS='|' read -r given same; do
  # shellcheck disable=SC2086
  check "taken: $given gives the table of $same" test "$(hash_of $given)" = "$(hash_of $same)"
done <<'CASES'
--latitude 90 --hours 30|--latitude 1.5707963267948966rad --hours 30
--latitude -90 --hours 30|--latitude -1.5707963267948966rad --hours 30
--latitude 1e-19272 --hours 30|--latitude 0 --hours 30
--latitude -1e-999999999 --hours 30|--latitude -0 --hours 30
--latitude 0.000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001rad --hours 30|--latitude 0 --hours 30
--declination-amplitude 90 --hours 30|--declination-amplitude 9e1 --hours 30
--declination-amplitude -90 --hours 30|--declination-amplitude -90.000 --hours 30
--solar-intensity -0 --hours 30|--solar-intensity 0 --hours 30
--stefan-boltzmann 0 --hours 30|--stefan-boltzmann 0e5 --hours 30
--hours +26300|
--hours 2.63e4|
--hours 26300.000|
--hours 1e2|--hours 100
--hours 08766|--hours 8766
CASES
tiny="0.$(printf '0%.0s' $(seq 19271))1"
check "a latitude of 0. and 19,271 zeros and 1: the equator's table" \
  test "$(hash_of --latitude "$tiny" --hours 30)" = "$(hash_of --latitude 0 --hours 30)"
"$model" --hours 2147483647 --print-parameters > "$work/longest.out"
check "--hours 2147483647 is taken" grep -q -- '--hours 2147483647 ' "$work/longest.out"

# Plain output that cannot be written: status 1 and the reason on standard
# error, whether the device is full or standard output is closed.
for option in --help --version --print-parameters --list-parameters; do
  "$model" "$option" > /dev/full 2> "$work/full.err"
  status=$?
  check "$option to a full device: status 1, why on standard error" \
    sh -c "test $status -eq 1 && grep -qx 'sunheat-model: standard output: No space left on device' '$work/full.err'"
  "$model" "$option" >&- 2> "$work/closed.err"
  status=$?
  check "$option to a closed standard output: status 1, why on standard error" \
    sh -c "test $status -eq 1 && grep -q '^sunheat-model: standard output: ' '$work/closed.err'"
  status=$(to_closed_pipe "$work/pipe.err" "$model" "$option")
  check "$option to a pipe whose reader has gone: status 1, why on standard error" \
    sh -c "test '$status' = 1 && grep -qx 'sunheat-model: standard output: Broken pipe' '$work/pipe.err'"
done
"$model" -h > "$work/h.out"
check "-h: the usage" grep -q '^usage: sunheat-model ' "$work/h.out"

# The list a tool reads (the page's labels come from it): the fields in
# their order, name, meaning, accepted, the exact run's value.
check "--list-parameters: the latitude's fields in their order" \
  test "$(sed -n 1p "$work/listed")" = "$(printf 'latitude\tlatitude of the site, degrees north (south negative), or radians with the suffix "rad"\t-90 to 90 (degrees), or -1.5707963267948966rad to 1.5707963267948966rad\t0.89011792rad')"
check "  the hours'" \
  test "$(sed -n 2p "$work/listed")" = "$(printf 'hours\thourly passes, one row each\ta whole number from 1 to 2147483647\t26300')"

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
# (the lowest and highest temperature and the first hour of each, the
# mean, the last, the mean net radiation, the highest sine of the
# elevation), and its parameters as numbers.
for arguments in "" "--latitude 40.7 --hours 8766" "--latitude -70 --hours 3000 --heat-factor 0.004" "--hours 3" \
                 "--stefan-boltzmann 0 --solar-intensity 0 --hours 5" "--latitude 0.7rad --hours 2.4e1"; do
  # shellcheck disable=SC2086
  "$model" $arguments > "$work/summarised.csv"
  # shellcheck disable=SC2086
  "$model" $arguments --summary > "$work/summary.csv"
  # shellcheck disable=SC2086
  "$model" $arguments --print-parameters > "$work/summary-parameters"
  check "summary of '$arguments': its header and one line; its numbers as the table's" \
    python3 - "$work/summarised.csv" "$work/summary.csv" "$work/summary-parameters" <<'PY'
import math, sys
rows = [line.split(";") for line in open(sys.argv[1], newline="").read().split("\r\n")[1:-1]]
header, line = open(sys.argv[2], newline="").read().split("\r\n")[:2]
given = open(sys.argv[3]).read().split()[1:]
given = dict(zip((name[2:] for name in given[0::2]), given[1::2]))
names = header.split(";")
got = dict(zip(names, line.split(";")))
temperatures = [row[1] for row in rows]
values = [float(t) for t in temperatures]
low = min(values); high = max(values)
latitude = given["latitude"]
radians = float(latitude[:-3]) if latitude.endswith("rad") else float(latitude) * math.pi / 180
checks = [
    got["lowest temperature"] == temperatures[values.index(low)],
    int(got["hour of lowest"]) == values.index(low),
    int(got["hour of highest"]) == values.index(high),
    got["highest temperature"] == temperatures[values.index(high)],
    got["last temperature"] == temperatures[-1],
    abs(float(got["mean temperature"]) - sum(values) / len(values)) < 1e-9 * abs(sum(values) / len(values)),
    abs(float(got["mean net radiation"]) - sum(float(r[5]) for r in rows) / len(rows)) < 1e-9 * 1000,
    got["highest sin elevace"] == max((r[2] for r in rows), key=float),
    len(names) == len(set(names)) == 21,
    names[:3] == ["latitude", "latitude rad", "hours"],
    abs(float(got["latitude rad"]) - radians) <= 1e-14 * max(abs(radians), 1e-300),
    abs(float(got["latitude"]) - radians * 180 / math.pi) <= 1e-13 * max(abs(radians * 180 / math.pi), 1e-300),
    int(got["hours"]) == len(rows),
    all(float(got[name]) == float(text) for name, text in given.items() if name not in ("latitude", "hours")),
]
if not all(checks):
    print("  ", checks, got)
    sys.exit(1)
PY
done
# The exact run's line, every digit: its values were held against its
# table above, and a change in any last digit is a change of the model.
"$model" --summary --no-header > "$work/exact-summary.csv"
check "the exact run's summary line, pinned" test "$(cat "$work/exact-summary.csv")" = \
  "$(printf ' 5.10000000849634E+0001; 8.90117920000000E-0001;26300;300;0.5;0.2;0.6;1;5.6704e-8;1368;0.001;8766.24;23.5; 2.17958444628240E+0002;14240; 3.03589034561347E+0002;617; 2.60523525921524E+0002; 2.96174247652767E+0002;-6.20836557524454E-0001; 8.87010821285287E-0001\r')"
"$model" --summary --no-header --hours 100 > "$work/no-header.csv"
check "--no-header: the line alone" sh -c "test \$(wc -l < '$work/no-header.csv') -eq 1 && ! grep -q latitude '$work/no-header.csv'"
"$model" --summary --initial-temperature 1e300 --hours 10 > "$work/summary-overflow.csv" 2> "$work/summary-overflow.err"
status=$?
check "a summary run that overflows: status 1, nothing on standard output, the report on standard error" \
  sh -c "test $status -eq 1 && test ! -s '$work/summary-overflow.csv' && grep -aq 'Exception EOverflow in module sunheat-model' '$work/summary-overflow.err'"

"$model" --help > "$work/help"
for name in latitude hours initial-temperature process-noise measurement-noise initial-variance transition \
            stefan-boltzmann solar-intensity heat-factor year-hours declination-amplitude print-parameters summary \
            no-header measurements filter-columns; do
  check "--help names --$name" grep -q -- "--$name" "$work/help"
done
check "--help's usage lines name the measurements, --summary, --no-header and the listings" \
  sh -c "head -n 2 '$work/help' | tr '\n' ' ' | tr -s ' ' | grep -qF 'usage: sunheat-model [--NAME VALUE | --NAME=VALUE]... [--measurements FILE [--filter-columns]] [--summary [--no-header] | --print-parameters | --list-parameters]'"
check "--version" sh -c "'$model' --version | grep -q '^sunheat-model (sunheat) '"

finish
