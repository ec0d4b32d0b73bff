#!/usr/bin/env bash
# tools/sunheat-plot: renders a small table and a whole run's table, with
# CR LF or LF line ends, tables saved again by other programs, a prefix of
# a table and a run that ended in its report, as PNG pictures of the
# expected dimensions, saying where a table ends early; refuses what is
# neither a table nor a prefix of one with one line on standard error and
# status 2; takes every output name literally and never leaves a partial
# picture; blames a full temporary folder on itself, not on the input.
#   sunheat_plot_test.sh SOURCE_DIR SUNHEAT_BINARY
set -uo pipefail
source_dir=$1
sunheat=$2
plot=$source_dir/tools/sunheat-plot
# The plot asks sunheat-model to check the model's options: this build's.
export PATH="$(dirname "$sunheat"):$PATH"
if ! command -v gnuplot >/dev/null; then
  echo "gnuplot is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"

# Width and height from the PNG header (big-endian, bytes 16..23).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
is_picture() {  # is_picture FILE MIN_BYTES
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
    [ "$(png_size "$1")" = 1200x1400 ] && [ "$(stat -c %s "$1")" -ge "$2" ]
}

"$plot" -o "$work/small.png" "$source_dir/tests/program/fixtures/first_day.csv" 2> "$work/err"
check "small table renders" is_picture "$work/small.png" 20000
check "  a first day: says it ends early, before hour 24" \
  grep -qx "sunheat-plot: $source_dir/tests/program/fixtures/first_day.csv: the table ends early, before hour 24 (if it is the table of a run of 24 hours, draw it with --hours 24)" "$work/err"

"$sunheat" > "$work/run.csv"
"$plot" -o "$work/run.png" < "$work/run.csv"
check "a whole run's table renders from standard input" is_picture "$work/run.png" 50000

tr -d '\r' < "$work/run.csv" | "$plot" -o "$work/lf.png" 2> "$work/err"
check "a table with LF line ends renders" is_picture "$work/lf.png" 50000
head -c 100000 "$work/run.csv" > "$work/cut.csv"  # ends in the middle of a row
"$plot" -o "$work/cut.png" "$work/cut.csv" 2> "$work/err"
check "a prefix cut in the middle of a row renders" is_picture "$work/cut.png" 20000
check "  and says on standard error where it ends and that its last line was cut" \
  grep -qx "sunheat-plot: $work/cut.csv: the table ends early, before hour 689; its last line was cut" "$work/err"
head -n 690 "$work/run.csv" > "$work/whole-rows.csv"  # 689 whole rows
"$plot" -o "$work/whole-rows.png" "$work/whole-rows.csv" 2> "$work/err"
check "a prefix of whole rows says where it ends" \
  grep -qx "sunheat-plot: $work/whole-rows.csv: the table ends early, before hour 689 (if it is the table of a run of 689 hours, draw it with --hours 689)" "$work/err"
check "  and its heading differs from the cut one's" sh -c "! cmp -s '$work/whole-rows.png' '$work/cut.png'"

# The same table saved again by other programs: drawn as the table is.
python3 - "$work" <<'PY'
import math, sys
work = sys.argv[1]
data = open(f"{work}/run.csv", "rb").read()
lines = data.split(b"\r\n")[:-1]
def rewritten(name, write_value, separator=b";", quote=b""):
    out = [lines[0].replace(b";", separator)]
    out += [separator.join(quote + write_value(float(x)).encode() + quote for x in line.split(b";")) for line in lines[1:]]
    open(f"{work}/{name}", "wb").write(b"\r\n".join(out) + b"\r\n")
open(f"{work}/utf8-mark.csv", "wb").write(b"\xef\xbb\xbf" + data)
open(f"{work}/utf16.csv", "wb").write(b"\xff\xfe" + data.decode("ascii").encode("utf-16-le"))
open(f"{work}/comma.csv", "wb").write(data.replace(b".", b","))
rewritten("digits15.csv", lambda v: "%.15g" % v)
rewritten("digits6.csv", lambda v: "%.6g" % v)
rewritten("quoted-commas.csv", lambda v: "%.17g" % v, separator=b",", quote=b'"')
PY
for saved in utf8-mark utf16 comma digits15 digits6 quoted-commas; do
  "$plot" -o "$work/$saved.png" "$work/$saved.csv" 2> "$work/err"
  check "a table saved again ($saved) renders" is_picture "$work/$saved.png" 50000
  check "  without a word on standard error" test ! -s "$work/err"
done
check "  and the 15-digit one as the table itself" cmp -s "$work/digits15.png" "$work/run.png"

refuse() {  # refuse NAME CONTENT EXPECTED_FRAGMENT
  printf '%b' "$2" > "$work/$1"
  "$plot" -o "$work/$1.png" "$work/$1" > "$work/out" 2> "$work/err"
  local status=$?
  [ $status -eq 2 ] && [ "$(wc -l < "$work/err")" -eq 1 ] && grep -q -- "$3" "$work/err" &&
    [ ! -s "$work/out" ] && [ ! -e "$work/$1.png" ] || { echo "  status $status, stderr: $(cat "$work/err")"; return 1; }
}
header='Den;Teplota;sin elevace;dec sun;sinus omega;zareni SV\r\n'
row=' 0.00000000000000E+0000; 3.00000000000000E+0002;-2.67238374649296E-0001; 2.35000000000000E+0001; 6.98296672221876E-0015;-0.00000000000000E+0000\r\n'
check "refuses an empty file" refuse empty '' "empty"
check "refuses another CSV" refuse other 'a;b;c\r\n1;2;3\r\n' "line 1: not a sunheat header"
check "refuses rows out of order" refuse order "$header${row/ 0.00000000000000E+0000;/ 4.16666666666667E-0002;}" "line 2: day 4.16666666666667E-0002 is not hour 0"
check "refuses a header alone" refuse header "$header" "a header but no rows"
check "refuses a header and one row" refuse one "$header$row" "one row; a plot needs at least two"
check "refuses lines after a report" refuse after-report "$header$row"'Exception EInOutError in module sunheat at 00001B5D.\nDisk full.\r\n'"$row" "line 3"
check "refuses a short row" refuse short "$header$row"' 1.0;2.0\r\n' "line 3: expected 6 fields, found 2"
check "refuses a malformed number" refuse number "$header${row/3.00000000000000E+0002/3.0E+0002x}" "line 2: field 2 is not a number"
check "refuses binary bytes" refuse binary '\x89PNG\r\n\x1a\n\x00\x00' "line 1"
"$plot" -o "$work/missing.png" "$work/does-not-exist" 2> "$work/err"
check "refuses a missing file with status 2" test $? -eq 2 -a "$(wc -l < "$work/err")" -eq 1

# A run that ended early: the prefix (here cut inside a row, as a block
# boundary cuts it), then the two-line report or the last-resort line. It
# is drawn, and the picture carries the note that the table ends early.
head -c 100000 "$work/run.csv" > "$work/prefix.csv"
"$plot" -o "$work/prefix.png" "$work/prefix.csv" 2> /dev/null
# A 64-bit program's last-resort line has an address of 16 digits.
for ending in report resort resort64; do
  cp "$work/prefix.csv" "$work/$ending.csv"
  case $ending in
    report) printf 'Exception EInOutError in module sunheat at 00001A2B.\nDisk full.\r\n' >> "$work/$ending.csv"
            said='before hour 689: Disk full.' ;;
    resort) printf 'Runtime error 216 at 00401A2B\r\n' >> "$work/$ending.csv"
            said='before hour 689: Runtime error 216 at 00401A2B' ;;
    resort64) printf 'Runtime error 216 at 000055D0C0FFEE12\r\n' >> "$work/$ending.csv"
              said='before hour 689: Runtime error 216 at 000055D0C0FFEE12' ;;
  esac
  "$plot" -o "$work/$ending.png" "$work/$ending.csv" 2> "$work/err"
  check "a run that ended in its $ending is drawn" sh -c "test $? -eq 0"
  check "  saying why on standard error" grep -qxF "sunheat-plot: $work/$ending.csv: the table ends early, $said" "$work/err"
  check "  as a picture" is_picture "$work/$ending.png" 20000
  check "  with a note that the prefix alone has not" sh -c "! cmp -s '$work/$ending.png' '$work/prefix.png'"
done

# Two rows: drawn (the axes are widened to a readable height).
head -c $((55 + 2 * 145)) "$work/run.csv" > "$work/two.csv"
"$plot" -o "$work/two.png" "$work/two.csv" 2> "$work/err"
check "a table of two rows renders" is_picture "$work/two.png" 20000

# Input that is not a regular file: a pipe, a FIFO, and a folder.
"$plot" -o "$work/pipe.png" <("$sunheat") 2> "$work/err"
check "a table from a process substitution renders" is_picture "$work/pipe.png" 50000
mkfifo "$work/fifo"
"$sunheat" > "$work/fifo" &
writer=$!
"$plot" -o "$work/fifo.png" "$work/fifo" 2> "$work/err"
kill $writer 2> /dev/null  # still waiting for a reader when the FIFO was refused
wait $writer 2> /dev/null
check "a table from a named FIFO renders" is_picture "$work/fifo.png" 50000
"$plot" -o "$work/folder.png" "$work" 2> "$work/err"
check "a folder is refused as a folder with status 2" \
  sh -c "test $? -eq 2 && grep -qx 'sunheat-plot: $work: a directory, not a table' '$work/err'"

# "-o -": the PNG on standard output, whole; a full one is status 1.
"$plot" -o - "$work/two.csv" > "$work/stdout.png" 2> "$work/err"
check "-o - writes the picture to standard output" is_picture "$work/stdout.png" 20000
check "  and makes no file named -" test ! -e ./-
"$plot" -o - "$work/two.csv" > /dev/full 2> "$work/err"
check "-o - into a full device gives status 1 and the reason" \
  sh -c "test $? -eq 1 && grep -qx 'sunheat-plot: standard output: cannot write the picture: No space left on device' '$work/err'"

# A full file system: status 1, the reason, no partial file, and an
# existing picture of that name untouched. Needs a small tmpfs (root).
mkdir "$work/full"
if mount -t tmpfs -o size=64k tmpfs "$work/full" 2> /dev/null; then
  printf 'an earlier picture' > "$work/full/out.png"
  "$plot" -o "$work/full/out.png" "$work/run.csv" 2> "$work/err"
  status=$?
  check "a full file system gives status 1" test $status -eq 1
  check "  with the reason" grep -qx "sunheat-plot: $work/full/out.png: cannot write the picture: No space left on device" "$work/err"
  check "  leaves the existing picture as it was" test "$(cat "$work/full/out.png")" = "an earlier picture"
  check "  and no partial file" test "$(ls -A "$work/full")" = out.png
  # The temporary folder full: the tool's own trouble, status 1, the
  # folder named; not the input's fault.
  dd if=/dev/zero of="$work/full/filler" bs=1k count=64 2> /dev/null
  TMPDIR="$work/full" "$plot" -o "$work/tmp-full.png" "$work/run.csv" 2> "$work/err"
  status=$?
  check "a full temporary folder gives status 1" test $status -eq 1
  check "  naming the folder and the reason" \
    grep -qx "sunheat-plot: the temporary folder $work/full: cannot hold the table (No space left on device)" "$work/err"
  umount "$work/full"
else
  echo "not allowed to mount a small tmpfs here: the full file system checks are skipped"
fi

# gnuplot's own failures, through a stand-in on PATH: its reason, naming
# the table; and a picture it leaves cut short without a word (as when the
# temporary folder fills up) is not passed on.
mkdir "$work/bin"
printf '#!/bin/sh\nprintf "\\n         set output ARG1\\n\\"plot.gp\\" line 3: cannot open file; output not changed\\nsystem error: Permission denied\\n" >&2\nexit 1\n' > "$work/bin/gnuplot"
chmod +x "$work/bin/gnuplot"
PATH="$work/bin:$PATH" "$plot" -o "$work/failed.png" "$work/two.csv" 2> "$work/err"
check "gnuplot's failure gives its reason, the table's name and status 1" \
  sh -c "test $? -eq 1 && grep -qx 'sunheat-plot: $work/two.csv: gnuplot failed: cannot open file; output not changed (Permission denied)' '$work/err'"
check "  and leaves no picture" test ! -e "$work/failed.png"
# gnuplot -c SCRIPT PICTURE COLUMNS NOTE: the picture is its third argument.
printf '#!/bin/sh\nhead -c 1000 "%s" > "$3"\n' "$work/two.png" > "$work/bin/gnuplot"
PATH="$work/bin:$PATH" "$plot" -o "$work/cut-short.png" "$work/two.csv" 2> "$work/err"
check "a picture gnuplot leaves cut short gives status 1" sh -c "test $? -eq 1 && grep -q 'could not be made whole' '$work/err'"
check "  and leaves no picture" test ! -e "$work/cut-short.png"

# Standard input closed: one line of the tool's, nothing of cat's.
"$plot" -o "$work/closed.png" <&- 2> "$work/err"
check "standard input closed: status 2 and one line" \
  sh -c "test $? -eq 2 && test \$(wc -l < '$work/err') -eq 1 && grep -q '^sunheat-plot: standard input: cannot be read' '$work/err'"
"$plot" -o /proc/version "$work/two.csv" 2> "$work/err"
check "an output where no file can be made names its folder" \
  grep -q "^sunheat-plot: /proc/version: cannot write the picture: no file can be made in the folder /proc" "$work/err"

# A table of sunheat-model's with other parameters (8,766 hours, another
# latitude and year): drawn with the options it was made with, it is whole;
# the year marks follow --year-hours.
model=$(dirname "$sunheat")/sunheat-model
"$model" --latitude 40.7 --hours 8766 --year-hours 2000 > "$work/model.csv"
"$plot" -o "$work/model.png" --hours 8766 --year-hours 2000 "$work/model.csv" 2> "$work/err"
check "sunheat-model's table of 8,766 hours with --hours 8766: drawn, nothing said" \
  sh -c "test $? -eq 0 && test ! -s '$work/err'"
check "  as a picture" is_picture "$work/model.png" 50000
"$plot" -o "$work/model-default-year.png" --hours=8766 "$work/model.csv" 2> /dev/null
check "  its year marks from --year-hours" sh -c "! cmp -s '$work/model.png' '$work/model-default-year.png'"
"$plot" -o "$work/model-no-hours.png" "$work/model.csv" 2> "$work/err"
check "  without --hours it is taken for a run that ended early" \
  grep -qx "sunheat-plot: $work/model.csv: the table ends early, before hour 8766 (if it is the table of a run of 8766 hours, draw it with --hours 8766)" "$work/err"
# From a clone, as the README writes it (tools/sunheat-plot with the
# model's options): the tool finds the release build of its own tree when
# sunheat-model is neither beside it nor on PATH, and says so when none is.
mkdir -p "$work/clone/tools" "$work/clone/build/release"
cp "$plot" "$work/clone/tools/"
ln -s "$model" "$work/clone/build/release/sunheat-model"
no_model_path=$(dirname "$(command -v gnuplot)"):/usr/bin:/bin
PATH=$no_model_path "$work/clone/tools/sunheat-plot" --latitude 40.7 --hours 8766 --year-hours 2000 \
  -o "$work/clone.png" "$work/model.csv" 2> "$work/err"
check "from a clone, the release build's sunheat-model checks the options: drawn, nothing said" \
  sh -c "test $? -eq 0 && test ! -s '$work/err' && cmp -s '$work/clone.png' '$work/model.png'"
rm "$work/clone/build/release/sunheat-model"
PATH=$no_model_path "$work/clone/tools/sunheat-plot" --latitude 40.7 -o "$work/none.png" "$work/model.csv" 2> "$work/err"
check "  with no sunheat-model anywhere: status 2 and where it was looked for" \
  sh -c "test $? -eq 2 && grep -q 'it is not beside sunheat-plot, in build/release, nor on PATH' '$work/err'"

# The model's options, checked by sunheat-model and refused in its words.
while IFS='|' read -r bad said; do
  # shellcheck disable=SC2086
  "$plot" -o "$work/bad.png" $bad "$work/model.csv" 2> "$work/err"
  status=$?
  check "refuses $bad: status 2, one line, sunheat-model's reason" \
    sh -c "test $status -eq 2 && test \$(wc -l < '$work/err') -eq 1 && grep -qF -- 'sunheat-plot: $said' '$work/err'"
done <<'CASES'
--hours 0|--hours "0": out of range
--hours 12x|--hours "12x": not a decimal number
--year-hours 0.5|--year-hours "0.5": below 1
--year-hours abc|--year-hours "abc": not a decimal number
--year-hours 1e999999999|--year-hours "1e999999999": beyond the range of an 80-bit extended value
--year-hours 1e4933|--year-hours "1e4933": beyond the range of an 80-bit extended value
--latitude 91|--latitude "91": beyond a pole
--lat 40|unknown option "--lat" (see sunheat-plot --help)
CASES
"$plot" -o "$work/bad.png" "$work/model.csv" --hours 2> "$work/err"
check "--hours last, without a value: status 2, needs a value" \
  sh -c "test $? -eq 2 && grep -qx 'sunheat-plot: --hours needs a value (see sunheat-model --help)' '$work/err'"
# Any option of sunheat-model's is taken, in either form, the last of a
# name counting; the hours in any whole form.
"$plot" -o "$work/model-options.png" --latitude 40.7 --hours 10 --hours=08766 --year-hours 2000 "$work/model.csv" 2> "$work/err"
check "--latitude, a repeated --hours, --hours 08766: taken, drawn as with --hours 8766" \
  sh -c "test $? -eq 0 && test ! -s '$work/err' && cmp -s '$work/model.png' '$work/model-options.png'"
"$plot" -o "$work/longest.png" --hours 2147483647 "$work/model.csv" 2> "$work/err"
check "--hours 2147483647: taken, the table said to end early" \
  grep -qx "sunheat-plot: $work/model.csv: the table ends early, before hour 8766" "$work/err"
long_hours="$(printf '0%.0s' $(seq 131060))8766"
"$plot" -o "$work/long-hours.png" --hours "$long_hours" --year-hours 2000 "$work/model.csv" 2> "$work/err"
check "a --hours of 131,064 characters: taken as 8766" \
  sh -c "test $? -eq 0 && test ! -s '$work/err' && cmp -s '$work/model.png' '$work/long-hours.png'"
# More than 100 year marks are not drawn: a year of a day draws what a
# year of a billion hours draws.
"$plot" -o "$work/year-day.png" --hours 8766 --year-hours 24 "$work/model.csv" 2> /dev/null
"$plot" -o "$work/year-long.png" --hours 8766 --year-hours 1e9 "$work/model.csv" 2> /dev/null
"$plot" -o "$work/year-one.png" --hours 8766 --year-hours 1 "$work/model.csv" 2> /dev/null
check "--year-hours 24 and 1: no marks, as --year-hours 1e9" \
  sh -c "cmp -s '$work/year-day.png' '$work/year-long.png' && cmp -s '$work/year-one.png' '$work/year-long.png'"
check "  which differs from a year of 2,000 hours" sh -c "! cmp -s '$work/model.png' '$work/year-long.png'"
# Arguments are looked at once each: 20,000 of them in a few seconds.
many=()
for ((i = 0; i < 10000; i++)); do many+=(--hours 8766); done
started=$(date +%s)
"$plot" -o "$work/many.png" "${many[@]}" --year-hours 2000 "$work/model.csv" 2> "$work/err"
check "20,000 arguments: taken in under 20 s" sh -c "test $? -eq 0 && test \$(( \$(date +%s) - $started )) -lt 20"
"$plot" -o "$work/bad.png" $'--\e[2J' "$work/model.csv" 2> "$work/err"
check "an option with an escape character: quoted and escaped" \
  grep -qxF 'sunheat-plot: unknown option "--\x1b[2J" (see sunheat-plot --help)' "$work/err"

# --help and --version answer and succeed; the version is the project's.
"$plot" --help > "$work/help" 2>&1
check "--help exits 0 with the usage" sh -c "test $? -eq 0 && grep -q 'sunheat-plot \\[-o OUTPUT.png\\]' '$work/help'"
check "--help prints the usage and nothing of the script" sh -c "tail -n 1 '$work/help' | grep -q 'Needs gnuplot\\.\$' && ! grep -q 'set -e' '$work/help'"
project_version=$(sed -n 's/^project(sunheat VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")
check "--version exits 0 and names the project's version" \
  test "$("$plot" --version)" = "sunheat-plot (sunheat) $project_version"

# No table named and a terminal on standard input: the usage on standard
# error and status 2, at once, not a silent wait for input.
python3 - "$plot" > "$work/tty" 2>&1 <<'PY'
import os, pty, select, sys, time
pid, master = pty.fork()
if pid == 0:
    os.execv(sys.argv[1], [sys.argv[1]])
out = b""
deadline = time.time() + 10
while time.time() < deadline:
    ready, _, _ = select.select([master], [], [], 0.5)
    if ready:
        try:
            chunk = os.read(master, 4096)
        except OSError:
            break
        if not chunk:
            break
        out += chunk
    else:
        done, status = os.waitpid(pid, os.WNOHANG)
        if done:
            break
else:
    os.kill(pid, 9)
_, status = os.waitpid(pid, 0)
sys.stdout.write("status %d\n" % os.waitstatus_to_exitcode(status))
sys.stdout.write(out.decode(errors="replace"))
PY
check "a terminal on standard input gives the usage and status 2" \
  sh -c "head -n 1 '$work/tty' | grep -qx 'status 2' && grep -q 'sunheat-plot \\[-o OUTPUT.png\\]' '$work/tty'"

# Hostile output names: the picture is written under exactly that name,
# and nothing in the name is run, by the shell or by gnuplot (which would
# run a name that starts with "|" and expand "~").
mkdir "$work/hostile"
for name in 'x.png"; system("touch pwned"); set output "y.png' "it's \"quoted\".png" 'back\slash\".png' \
            '$(touch pwned).png' "$(printf 'new\nline.png')" '-leading.png' '`touch pwned`.png' \
            '|touch pwned' '| touch pwned #' '~' '~user.png' ' leading blank.png'; do
  (cd "$work/hostile" && "$plot" -o "$name" "$source_dir/tests/program/fixtures/first_day.csv" 2> "$work/err")
  check "the output name $(printf '%q' "$name") is taken as it is" is_picture "$work/hostile/$name" 20000
  rm -f -- "$work/hostile/$name"
done
check "no command in a name ran" test -z "$(ls -A "$work/hostile")"
# A name whose folder part does not exist is refused before anything is
# drawn: status 2, and nothing run or made.
for name in '|touch pwned; cat >/dev/null' '~/sunheat-plot-test.png'; do
  (cd "$work/hostile" && HOME="$work/hostile/home" "$plot" -o "$name" "$source_dir/tests/program/fixtures/first_day.csv" 2> "$work/err")
  status=$?
  check "the output name $(printf '%q' "$name") is refused with status 2" \
    sh -c "test $status -eq 2 && grep -q 'no such folder' '$work/err'"
done
check "nothing ran or was made for them" test -z "$(ls -A "$work/hostile")"
mkdir "$work/hostile/~"
(cd "$work/hostile" && "$plot" -o '~/x.png' "$source_dir/tests/program/fixtures/first_day.csv" 2> /dev/null)
check "~/x.png goes into a folder named ~" is_picture "$work/hostile/~/x.png" 20000

# A table of a run with measurements, drawn with its record: its points
# and the filter's band make another picture than the table alone; a bad
# record is refused in sunheat-model's words.
model=$(dirname "$sunheat")/sunheat-model
printf 'hour;temperature\n3;301.5\n10;299\n30;303.25\n' > "$work/record.csv"
"$model" --hours 48 --measurements "$work/record.csv" > "$work/measured.csv"
"$plot" --hours 48 -o "$work/measured.png" "$work/measured.csv" 2> "$work/err"
"$plot" --hours 48 --measurements "$work/record.csv" -o "$work/measured-record.png" "$work/measured.csv" 2> "$work/err"
check "a table with its record renders" is_picture "$work/measured-record.png" 20000
check "  with the points and the band, not as the table alone" \
  sh -c "! cmp -s '$work/measured.png' '$work/measured-record.png'"
printf '0;1\n0;2\n' > "$work/bad-record.csv"
"$plot" --hours 48 --measurements "$work/bad-record.csv" -o "$work/bad.png" "$work/measured.csv" 2> "$work/err"
status=$?
check "a bad record is refused with status 2 in sunheat-model's words" \
  sh -c "test $status -eq 2 && grep -qxF 'sunheat-plot: $work/bad-record.csv:2: the hour \"0\": given twice' '$work/err'"

finish
