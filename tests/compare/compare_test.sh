#!/usr/bin/env bash
# sunheat-compare against fixtures made here from the exact table (the
# program's own output): the exact table (status 0, its size and SHA-256),
# and the usual ways a table goes wrong, each named, with the values still
# compared where the rows can be read (status 1): one field a unit off in
# the last place of its double, one changed in its last digit, a flipped
# sign, a prefix with and without sunheat's report, LF line ends, UTF-16
# and UTF-8 byte-order marks, decimal commas, quoted fields, a whole column
# changed, the same values written by other programs (15 and 6 significant
# digits, no leading blank, two-digit exponents), rows after the last; and
# input that is no table at all (status 2, one line on standard error). The
# units in the last place and the hashes are worked out here by Python and
# sha256sum, apart from the program.
#   compare_test.sh SUNHEAT SUNHEAT_COMPARE PINNED_SHA256_FILE
set -uo pipefail
sunheat=$1
compare=$2
pinned=$(cat "$3")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"

"$sunheat" > "$work/exact.csv"
python3 - "$work" <<'PY'
import math, struct, sys
work = sys.argv[1]
data = open(f"{work}/exact.csv", "rb").read()
lines = data.split(b"\r\n")  # the last element is the empty rest after the final CR LF
def write(name, rows, end=b"\r\n", prefix=b""):
    open(f"{work}/{name}", "wb").write(prefix + end.join(rows))
def field(line, column):
    return lines[line - 1].split(b";")[column]
def with_field(rows, line, column, text):
    fields = rows[line - 1].split(b";")
    fields[column] = text
    rows[line - 1] = b";".join(fields)
def ordered(x):  # the double's place among all doubles
    bits = struct.unpack("<q", struct.pack("<d", x))[0]
    return bits if bits >= 0 else -(bits & 0x7FFFFFFFFFFFFFFF)
def ulps(a, b):
    return abs(ordered(float(a)) - ordered(float(b)))
notes = open(f"{work}/expected-ulps", "w")

# The next double after the field of hour 11, Teplota, in 17 digits (the
# field's 15 cannot show it): 1 ulp, and wider than a field.
value = float(field(13, 1))
neighbour = math.nextafter(value, math.inf)
mantissa, exponent = (b"%.16E" % neighbour).split(b"E")
text = b" " + mantissa + b"E" + (b"+" if int(exponent) >= 0 else b"-") + b"%04d" % abs(int(exponent))
rows = list(lines); with_field(rows, 13, 1, text); write("ulp.csv", rows)
notes.write(f"ulp {ulps(field(13, 1), text)}\n")

# Its last digit one up: as many ulps as that digit is worth there.
old = field(13, 1)
digit = int(old[16:17])
new = old[:16] + str((digit + 1) % 10 if digit < 9 else digit - 1).encode() + old[17:]
rows = list(lines); with_field(rows, 13, 1, new); write("digit.csv", rows)
notes.write(f"digit {ulps(old, new)}\n")

# A sign flipped: hour 99, sin elevace.
old = field(101, 2)
new = (b" " if old[:1] == b"-" else b"-") + old[1:]
rows = list(lines); with_field(rows, 101, 2, new); write("sign.csv", rows)
notes.write(f"sign {ulps(old, new)}\n")

# Every field of dec sun with its 14th significant digit changed.
rows = list(lines)
largest = 0
changed = 0
for line in range(2, len(lines)):
    old = field(line, 3)
    new = old[:15] + (b"0" if old[15:16] != b"0" else b"1") + old[16:]
    with_field(rows, line, 3, new)
    largest = max(largest, ulps(old, new))
    changed += 1
write("column.csv", rows)
notes.write(f"column {largest} {changed}\n")

open(f"{work}/prefix.csv", "wb").write(data[:100000])
open(f"{work}/report.csv", "wb").write(data[:100000] + b"Exception EInOutError in module sunheat at 00001A2B.\nDisk full.\r\n")
open(f"{work}/after.csv", "wb").write(data + b"Exception EInOutError in module sunheat at 00001A2B.\nDisk full.\r\n")
open(f"{work}/lf.csv", "wb").write(data.replace(b"\r\n", b"\n"))
open(f"{work}/utf16.csv", "wb").write(b"\xff\xfe" + data.decode("ascii").encode("utf-16-le"))
write("comma.csv", [line.replace(b".", b",") for line in lines])
open(f"{work}/binary.bin", "wb").write(bytes(range(256)) * 64)
open(f"{work}/long.csv", "wb").write(lines[0] + b"\r\n" + b"7" * 1000000 + b"\r\n")
open(f"{work}/other.csv", "wb").write(b"a;b;c\r\n1;2;3\r\n")

# The same values written by other programs.
def rewritten(name, write_value):
    out = [lines[0]] + [b";".join(write_value(float(x)).encode() for x in line.split(b";")) for line in lines[1:-1]]
    open(f"{work}/{name}", "wb").write(b"\r\n".join(out) + b"\r\n")
blank = lambda v: "" if math.copysign(1, v) < 0 else " "
rewritten("digits15.csv", lambda v: "%.15g" % v)
rewritten("noblank.csv", lambda v: "%.14E" % v)
rewritten("exponent2.csv", lambda v: blank(v) + "%.14E" % v)
rewritten("digits6.csv", lambda v: "%.6g" % v)
# Hour 0's first sine to six digits, as the 6-digit file has it: the ulps
# between the two doubles and the digits they share.
six = float("%.6g" % float(field(2, 2)))
notes.write(f"six {ulps(field(2, 2), repr(six))}\n")

# Fields beyond the doubles, which read as infinities of their sign: an
# exponent past the doubles', a negative one, a 400-digit integer, and the
# largest double's 15 digits rounded up past the overflow threshold.
old = field(7, 1)
beyond = {
    "beyond999": old[:-4] + b"0999",
    "beyond9999": old[:-4] + b"9999",
    "beyondnegative": b"-" + old[1:-4] + b"0999",
    "beyond400digits": b" " + b"9" * 400,
    "beyondmax": b" 1.79769313486232E+0308",
}
for name, text in beyond.items():
    rows = list(lines); with_field(rows, 7, 1, text); write(f"{name}.csv", rows)
    value = float(text.replace(b"E", b"e"))
    assert math.isinf(value)
    notes.write(f"{name} {ulps(old, value)}\n")

write("quoted.csv", [b";".join(b'"' + f + b'"' for f in line.split(b";")) if line else line for line in lines])
open(f"{work}/extra-rows.csv", "wb").write(data + lines[5] + b"\r\n" + lines[6] + b"\r\n")
open(f"{work}/no-final-crlf.csv", "wb").write(data[:-2])
open(f"{work}/utf8-mark.csv", "wb").write(b"\xef\xbb\xbf" + data)
open(f"{work}/utf16-be.csv", "wb").write(b"\xfe\xff" + data.decode("ascii").encode("utf-16-be"))
open(f"{work}/lf-prefix.csv", "wb").write(data[:100000].replace(b"\r\n", b"\n"))
# A prefix whose length leaves 55 bytes in SHA-256's last block: the one
# padding byte and the length fill it exactly.
open(f"{work}/length55.csv", "wb").write(data[:64 * 1561 + 55])
open(f"{work}/empty.csv", "wb").write(b"")
open(f"{work}/header-only.csv", "wb").write(lines[0] + b"\r\n")
open(f"{work}/hello.csv", "wb").write(b"hello world\n")
open(f"{work}/long-header.csv", "wb").write(b"x" * 300 + b"\r\n" + data.split(b"\r\n", 1)[1])
PY
expected_ulps() { awk -v what="$1" '$1 == what { print $2 }' "$work/expected-ulps"; }
grouped() { echo "$1" | rev | sed 's/[0-9]\{3\}/&,/g; s/,$//' | rev; }  # 6485 as 6,485

run() {  # run FIXTURE [OPTIONS]: its standard output, error and status in the work folder
  "$compare" "${@:2}" "$work/$1" > "$work/$1.out" 2> "$work/$1.err"
  echo $? > "$work/$1.status"
}
status_is() { [ "$(cat "$work/$1.status")" = "$2" ] || { echo "  status $(cat "$work/$1.status"): $(head -c 300 "$work/$1.out" "$work/$1.err")"; return 1; }; }
says() { grep -qF -- "$2" "$work/$1.out" || { echo "  output:"; sed 's/^/    /' "$work/$1.out"; return 1; }; }
column_says() {  # column_says FIXTURE COLUMN TEXT
  grep -q "^$2 .*$3" "$work/$1.out" || { echo "  output:"; sed 's/^/    /' "$work/$1.out"; return 1; }
}

run exact.csv
check "the exact table: status 0" status_is exact.csv 0
check "  its size and the pinned SHA-256" says exact.csv "$work/exact.csv: the exact table: 3,813,555 bytes, SHA-256 $pinned"
"$compare" < "$work/exact.csv" > "$work/stdin.out"
check "  the same from standard input" grep -qxF "standard input: the exact table: 3,813,555 bytes, SHA-256 $pinned" "$work/stdin.out"

run ulp.csv
check "one field one ulp off: status 1" status_is ulp.csv 1
check "  names that row and column" says ulp.csv "first difference: line 13 (hour 11), Teplota:"
check "  as 1 ulp" test "$(expected_ulps ulp)" = 1
check "  and says 1 ulp" says ulp.csv ", 1 ulp"
check "  neither its sign nor its exponent differs" column_says ulp.csv Teplota "1 ulp, 15 digits agree *same"
check "  its SHA-256 is the file's" says ulp.csv "SHA-256 $(sha256sum < "$work/ulp.csv" | cut -d' ' -f1)"

run digit.csv
check "one last digit changed: the ulps of the doubles, worked out apart" says digit.csv ", $(grouped "$(expected_ulps digit)") ulp"
check "  and no more than the digits differ" column_says digit.csv Teplota "$(grouped "$(expected_ulps digit)") ulp, 14 digits agree *same"

run sign.csv
check "a flipped sign: status 1" status_is sign.csv 1
check "  names the row and column" says sign.csv "first difference: line 101 (hour 99), sin elevace:"
check "  its sign differs, its exponent not" column_says sign.csv "sin elevace" "0 digits agree *sign differs$"
check "  by the ulps across zero, worked out apart" says sign.csv ", $(grouped "$(expected_ulps sign)") ulp"

for beyond in beyond999 beyond9999 beyondnegative beyond400digits beyondmax; do
  run $beyond.csv
  check "a field beyond the doubles ($beyond): status 1" status_is $beyond.csv 1
  check "  names the row and column" says $beyond.csv "first difference: line 7 (hour 5), Teplota:"
  check "  by the ulps to the infinity it reads as, worked out apart" says $beyond.csv ", $(grouped "$(expected_ulps $beyond)") ulp"
  check "  its exponent differs" column_says $beyond.csv Teplota "0 digits agree *\(sign and \)\?exponent differs\?$"
done

run prefix.csv
check "a prefix: status 1" status_is prefix.csv 1
check "  ends early at its row" says prefix.csv "ends early: 689 of 26,300 rows, then a piece of the next"
check "  and is the table's prefix" says prefix.csv "a prefix of the exact table: its 689 rows are the table's first"

run report.csv
check "a prefix and sunheat's report: the report quoted" \
  says report.csv "then sunheat's failure report: \"Exception EInOutError in module sunheat at 00001A2B. / Disk full.\""

run after.csv
check "a whole table then a report: every character after it counted, the report quoted" \
  says after.csv "65 characters after the last row: \"Exception EInOutError in module sunheat at 00001A2B. / Disk full.\""

run lf.csv
check "LF line ends: named" says lf.csv "LF line ends instead of CR LF (26,301 lines)"
check "  every value still compared" says lf.csv "every value of the 26,300 rows compared is the same"

run utf16.csv
check "UTF-16 with a byte-order mark: named" says utf16.csv "UTF-16 text with a byte-order mark"
check "  every value still compared" says utf16.csv "every value of the 26,300 rows compared is the same"

run comma.csv
check "decimal commas: named" says comma.csv "a comma as the decimal mark"
check "  every value still compared" says comma.csv "every value of the 26,300 rows compared is the same"

run column.csv
read -r _ column_largest column_count < <(grep '^column ' "$work/expected-ulps")
check "a whole column changed: the count of fields" column_says column.csv "dec sun" "26,300"
check "  its largest difference, worked out apart" column_says column.csv "dec sun" "$(grouped "$column_largest") ulp"
check "  the other columns untouched" sh -c "grep -c '^[A-Za-z ]* *0  -  ' '$work/column.csv.out' | grep -qx 5"
run column.csv --all
check "--all lists every differing field, tab-separated" \
  sh -c "test \$(awk -F'\t' 'NR > 1 && NF == 6 && \$3 == \"dec sun\"' '$work/column.csv.out' | wc -l) -eq $column_count"
check "  with the summary on standard error" grep -q "fields whose value differs: 26,300" "$work/column.csv.err"

for written in digits15.csv noblank.csv exponent2.csv; do
  run $written
  check "the same values written differently ($written): status 1" status_is $written 1
  check "  said in one line" says $written "every value of the 26,300 rows compared is the same; only how they are written differs"
  check "  every field counted, the first shown" says $written "157,800 fields hold the same value written differently (first: line 2 (hour 0), Den"
  check "  no difference of sign or exponent claimed" sh -c "! tail -n +2 '$work/$written.out' | grep -q 'sign\|exponent\|first difference'"
done
run digits6.csv
check "six significant digits: the first value that differs, not the first written differently" \
  says digits6.csv "first difference: line 2 (hour 0), sin elevace: expected \"-2.67238374649296E-0001\", found \"-0.267238\""
check "  its distance grouped, worked out apart, and the digits that agree in words" \
  says digits6.csv "$(grouped "$(expected_ulps six)") ulp, agrees to 6 significant digits"
check "  every column: six digits agree" sh -c "test \$(grep -c ' ulp, 6 digits agree *same$' '$work/digits6.csv.out') -eq 6"

run quoted.csv
check "quoted fields: named" says quoted.csv "fields in quotation marks"
check "  the values inside compared" says quoted.csv "every value of the 26,300 rows compared is the same"
run extra-rows.csv
check "two rows after the last: counted as rows" says extra-rows.csv "290 characters after the last row (2 more rows)"
run no-final-crlf.csv
check "no final CR LF: named" says no-final-crlf.csv "the last line has no CR LF"
check "  every row compared, the last one too" says no-final-crlf.csv "every value of the 26,300 rows compared is the same"
run utf8-mark.csv
check "a UTF-8 byte-order mark: named" says utf8-mark.csv "a UTF-8 byte-order mark before the header"
check "  the header after it is the table's" sh -c "! grep -q 'header differs' '$work/utf8-mark.csv.out'"
check "  every value still compared" says utf8-mark.csv "every value of the 26,300 rows compared is the same"
run utf16-be.csv
check "UTF-16 big-endian: named" says utf16-be.csv "UTF-16 text with a byte-order mark (big-endian)"
check "  every value still compared" says utf16-be.csv "every value of the 26,300 rows compared is the same"
run lf-prefix.csv
check "an LF prefix: ends early, with LF ends" says lf-prefix.csv "ends early: 689 of 26,300 rows"
check "  not called the table's prefix" sh -c "! grep -q 'a prefix of the exact table' '$work/lf-prefix.csv.out'"
run length55.csv
check "a length of 55 past a block: the file's SHA-256" says length55.csv "SHA-256 $(sha256sum < "$work/length55.csv" | cut -d' ' -f1))"
run long-header.csv
check "a long header shown cut, with an ellipsis" says long-header.csv "the header differs: \"$(printf 'x%.0s' $(seq 100))...\""
run prefix.csv
check "a prefix without a report: what to do" says prefix.csv "the file was cut short, or the run was stopped"
run lf.csv
check "LF ends: what to do" says lf.csv "make the file again"
run utf16.csv
check "UTF-16: what to do" says utf16.csv "cmd /c \"sunheat.exe > sunheat.csv\""

mkdir "$work/folder"
for bad in binary.bin long.csv other.csv does-not-exist empty.csv header-only.csv hello.csv folder; do
  run $bad
  check "no table ($bad): status 2" status_is $bad 2
  check "  one line on standard error, nothing on standard output" \
    sh -c "test \$(wc -l < '$work/$bad.err') -eq 1 && test ! -s '$work/$bad.out'"
done

# A table of sunheat-model's, against the same options: the exact table of
# those parameters; against none, or other ones, different; a bad option
# is refused as sunheat-model refuses it.
model=$(dirname "$sunheat")/sunheat-model
"$model" --latitude 40.7 --hours 8766 > "$work/model.csv"
run model.csv --latitude 40.7 --hours 8766
check "sunheat-model's table with its options: status 0, the table of those parameters" \
  says model.csv "model.csv: the table of these parameters: 1,271,125 bytes, SHA-256 $(sha256sum < "$work/model.csv" | cut -d' ' -f1)"
run model.csv --latitude=40.7 --hours=8700
check "  with fewer hours: 66 rows more than those" says model.csv "(66 more rows)"
run model.csv
check "  without them: different, from its first row" says model.csv "first difference: line 2 (hour 0), sin elevace:"
run model.csv --hours 0
check "  a bad option: status 2, named as sunheat-model names it" \
  sh -c "test \$(cat '$work/model.csv.status') -eq 2 && grep -qx 'sunheat-compare: --hours \"0\": out of range; accepted: a whole number from 1 to 2147483647' '$work/model.csv.err'"

check "no table: empty said" grep -q "empty.csv: is empty: no table" "$work/empty.csv.err"
check "  nor the header alone" grep -q "header-only.csv: holds the header and no row" "$work/header-only.csv.err"
mkfifo "$work/fifo"
: > "$work/fifo" &
run fifo
wait
check "  a FIFO closed without data is empty: status 2" status_is fifo 2
check "  and said" grep -q "fifo: is empty" "$work/fifo.err"
check "  a folder named as a folder" grep -q "folder: is a folder" "$work/folder.err"
"$compare" --help > "$work/help.out"
check "--help lists -h" grep -q -- "-h, --help" "$work/help.out"
for option in --help --version; do
  "$compare" "$option" > /dev/full 2> "$work/full.err"
  status=$?
  check "$option to a full device: status 2 (trouble), why on standard error" \
    sh -c "test $status -eq 2 && grep -qx 'sunheat-compare: standard output: No space left on device' '$work/full.err'"
  status=$(to_closed_pipe "$work/pipe.err" "$compare" "$option")
  check "$option to a pipe whose reader has gone: status 2, why on standard error" \
    sh -c "test '$status' = 2 && grep -qx 'sunheat-compare: standard output: Broken pipe' '$work/pipe.err'"
done

# A table of 48 hours: against another length, the verdict labels the
# file's size and hash as the file's and names the table it was held to;
# without options it suggests the options of a shorter run; and against
# the longest run there is, it answers as soon as the file has ended.
"$model" --hours 48 > "$work/short.csv"
short_hash=$(sha256sum < "$work/short.csv" | cut -d' ' -f1)
run short.csv
check "48 hours against the exact table: the file's size and hash, labelled" \
  says short.csv "short.csv: differs from the exact table (the file: 7,015 bytes, SHA-256 $short_hash)"
check "  ends early, and the options of a shorter run suggested" \
  sh -c "grep -qF 'ends early: 48 of 26,300 rows' '$work/short.csv.out' && grep -qF 'compare with its options, as --hours 48' '$work/short.csv.out'"
run short.csv --hours 50
check "  against --hours 50: the table of these parameters named, no options suggested" \
  sh -c "grep -qF 'differs from the table of these parameters (the file: 7,015 bytes' '$work/short.csv.out' && ! grep -q 'compare with its options' '$work/short.csv.out'"
check "  a prefix of that table" says short.csv "a prefix of the table of these parameters: its 48 rows are the table's first"
started=$(date +%s)
timeout 20 "$compare" --hours 2147483647 "$work/short.csv" > "$work/longest.out"
status=$?
check "  against --hours 2147483647: the verdict at once (status 1, within seconds)" \
  sh -c "test $status -eq 1 && test \$(( \$(date +%s) - $started )) -lt 10 && grep -qF 'ends early: 48 of 2,147,483,647 rows' '$work/longest.out'"
check "a model option with no value after the file: needs a value, status 2" \
  sh -c "'$compare' '$work/short.csv' --hours > /dev/null 2> '$work/novalue.err'; test \$? -eq 2 && grep -qx 'sunheat-compare: --hours needs a value; accepted: a whole number from 1 to 2147483647' '$work/novalue.err'"
# As many options as sunheat-model takes: 300 of them, the last one of each
# name counting.
many=()
for ((i = 0; i < 150; i++)); do many+=(--latitude 10 --hours 40); done
many+=(--hours 48 --latitude 0.89011792rad)
run short.csv "${many[@]}"
check "302 model options: taken as sunheat-model takes them, the last of each counting" status_is short.csv 0
"$compare" $'--\e[2J' "$work/short.csv" 2> "$work/escape.err"
check "an unknown option with an escape character: quoted, escaped, one line" \
  grep -qxF 'sunheat-compare: unknown option "--\x1b[2J" (see sunheat-compare --help)' "$work/escape.err"

finish
