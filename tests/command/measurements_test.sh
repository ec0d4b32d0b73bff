#!/usr/bin/env bash
# sunheat-model --measurements: a bad record is refused before anything
# is written (status 2, FILE:LINE: and the reason, standard output empty);
# no record, an empty one and one whose hours are all past the run give
# the same free run, from a file or standard input; the filter's columns
# add five fields to each row and change none of the six; the table
# without the option is the exact one.
# sunheat-compare --measurements holds a table to the run of its record.
#   measurements_test.sh SUNHEAT_MODEL TABLE_SHA256 SUNHEAT_COMPARE
set -euo pipefail
model=$1
expected=$(cut -d' ' -f1 "$2")
compare=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0
fail() { echo "FAILED: $*"; failed=1; }

[ "$("$model" | sha256sum | cut -d' ' -f1)" = "$expected" ] || fail "the exact table without --measurements"

# Refusals: each file's status, message and empty standard output.
check_refused() {  # NAME CONTENT EXPECTED_MESSAGE
  printf '%b' "$2" > "$work/$1"
  local status=0
  "$model" --hours 48 --measurements "$work/$1" > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 2 ] || fail "$1: status $status"
  [ ! -s "$work/out" ] || fail "$1: something on standard output"
  [ "$(cat "$work/err")" = "$work/$1:$3" ] || fail "$1: $(cat "$work/err") (expected $work/$1:$3)"
}
check_refused negative 'hour;temperature\n0;290\n-3;291\n' '3: the hour "-3": below 0'
check_refused fraction '0;290\n1.5;291\n' '2: the hour "1.5": not a whole number'
check_refused repeated '0;290\r\n4;291\r\n4;292\r\n' '3: the hour "4": given twice'
check_refused backwards '# a comment\n5;290\n4;291\n' '3: the hour "4": before the hour of the measurement above it'
check_refused not-finite '0;1e999\n' '1: the temperature "1e999": not a finite number'
check_refused one-field '0;290\n7\n' '2: not two fields, an hour and a temperature, separated by ";" or ","'
check_refused word '0;warm\n' '1: the temperature "warm": not a number'
status=0
"$model" --measurements "$work/missing" > "$work/out" 2> "$work/err" || status=$?
[ "$status" = 2 ] && [ ! -s "$work/out" ] && [ "$(cat "$work/err")" = "sunheat-model: --measurements \"$work/missing\": No such file or directory" ] ||
  fail "a missing file: status $status, $(cat "$work/err")"
status=0
printf '0;1\n0;2\n' | "$model" --measurements - > "$work/out" 2> "$work/err" || status=$?
[ "$status" = 2 ] && [ "$(cat "$work/err")" = 'standard input:2: the hour "0": given twice' ] ||
  fail "standard input's refusal: status $status, $(cat "$work/err")"
for refused in "--filter-columns" "--summary --filter-columns --measurements -" "--measurements" "--measurements="; do
  status=0
  # shellcheck disable=SC2086
  "$model" $refused < /dev/null > "$work/out" 2> "$work/err" || status=$?
  [ "$status" = 2 ] && [ ! -s "$work/out" ] || fail "$refused: status $status"
done

# The free run three ways, the same bytes; not the classic table.
: > "$work/empty"
printf 'hour,temperature\n500,290\n900,291\n' > "$work/beyond"
"$model" --hours 500 --measurements "$work/empty" > "$work/free"
"$model" --hours 500 --measurements "$work/beyond" > "$work/free-beyond"
"$model" --hours 500 --measurements - < "$work/empty" > "$work/free-stdin"
cmp -s "$work/free" "$work/free-beyond" || fail "measurements past the run are not the free run"
cmp -s "$work/free" "$work/free-stdin" || fail "standard input's empty record is not the free run"
# Standard input a file whose first line the shell has read: the record
# is the rest (the hours past the run's, so the free run), not the
# whole file again (its hour 0 would be measured).
printf '0;250\n500;290\n' > "$work/read-past"
{ read -r _; "$model" --hours 500 --measurements - > "$work/free-rest"; } < "$work/read-past"
cmp -s "$work/free" "$work/free-rest" || fail "standard input read from its start, not from where it stood"
"$model" --hours 500 > "$work/classic"
! cmp -s "$work/free" "$work/classic" || fail "the free run is the classic one"
[ "$(head -c 199 "$work/free")" = "$(head -c 199 "$work/classic")" ] || fail "the free run's first row differs"

# The filter's columns: eleven fields a row, the first six the table's.
printf '0;300\n6;295.5\n12;301.25\n' > "$work/three"
"$model" --hours 30 --measurements "$work/three" > "$work/plain"
"$model" --hours 30 --measurements "$work/three" --filter-columns > "$work/wide"
[ "$(head -n 1 "$work/wide")" = $'Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV;variance;gain;measurement;innovation;innovation variance\r' ] ||
  fail "the wide header: $(head -n 1 "$work/wide")"
[ "$(cut -d';' -f1-6 "$work/wide" | tail -n +2)" = "$(tail -n +2 "$work/plain" | tr -d '\r')" ] || fail "the filter's columns change the six"
[ "$(awk -F';' 'NR > 1 && NF != 11' "$work/wide" | wc -l)" = 0 ] || fail "a wide row without eleven fields"
[ "$(awk -F';' 'NR > 1 && $9 != ""' "$work/wide" | wc -l)" = 3 ] || fail "not three measured hours"
[ "$(awk -F';' 'NR == 8 { print $8 ";" $9 }' "$work/wide")" = " 9.40639269406393E-0001; 2.95500000000000E+0002" ] ||
  fail "hour 6's gain and measurement: $(awk -F';' 'NR == 8 { print $8 ";" $9 }' "$work/wide")"
[ "$(awk -F';' 'NR == 3 { print $8 }' "$work/wide")" = " 0.00000000000000E+0000" ] || fail "an unmeasured hour's gain"

# The summary adds the measurements used and the log likelihood.
line=$("$model" --hours 30 --measurements "$work/three" --summary | tr -d '\r')
[ "$(head -n 1 <<< "$line" | awk -F';' '{ print $(NF - 1) ";" $NF }')" = "measurements used;log likelihood" ] ||
  fail "the summary's header"
[ "$(tail -n 1 <<< "$line" | awk -F';' '{ print $(NF - 1) }')" = 3 ] || fail "the summary's count"
# sunheat-compare: the table of the record is its run's; without the
# record it is not; a bad record is refused as sunheat-model refuses it.
"$model" --hours 300 --measurements "$work/three" > "$work/measured.csv"
status=0; "$compare" --hours 300 --measurements "$work/three" "$work/measured.csv" > /dev/null || status=$?
[ "$status" = 0 ] || fail "sunheat-compare: the record's own table, status $status"
status=0; "$compare" --hours 300 --measurements=- "$work/measured.csv" < "$work/three" > /dev/null || status=$?
[ "$status" = 0 ] || fail "sunheat-compare: the record on standard input, status $status"
status=0; "$compare" --hours 300 "$work/measured.csv" > /dev/null || status=$?
[ "$status" = 1 ] || fail "sunheat-compare: the table without its record, status $status"
status=0; "$compare" --hours 300 --measurements "$work/empty" "$work/measured.csv" > /dev/null || status=$?
[ "$status" = 1 ] || fail "sunheat-compare: the table with another record, status $status"
status=0; "$compare" --measurements "$work/repeated" "$work/measured.csv" > "$work/out" 2> "$work/err" || status=$?
[ "$status" = 2 ] && [ "$(cat "$work/err")" = "$work/repeated:3: the hour \"4\": given twice" ] ||
  fail "sunheat-compare: a bad record, status $status, $(cat "$work/err")"
status=0; "$compare" --measurements - < "$work/three" > /dev/null 2> "$work/err" || status=$?
[ "$status" = 2 ] || fail "sunheat-compare: the record and the table both on standard input, status $status"
exit $failed
