#!/usr/bin/env bash
# tools/sunheat-plot: renders a small table and a whole run's table, with
# CR LF or LF line ends, and a prefix of a table, as PNG pictures of the
# expected dimensions, and refuses what is neither a table nor a prefix of
# one with one line on standard error and status 2.
#   sunheat_plot_test.sh SOURCE_DIR SUNHEAT_BINARY
set -uo pipefail
source_dir=$1
sunheat=$2
plot=$source_dir/tools/sunheat-plot
if ! command -v gnuplot >/dev/null; then
  echo "gnuplot is not installed: skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/check_helpers.sh"

# Width and height from the PNG header (big-endian, bytes 16..23).
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{ printf "%dx%d\n", $1*16777216+$2*65536+$3*256+$4, $5*16777216+$6*65536+$7*256+$8 }'; }
is_picture() {  # is_picture FILE MIN_BYTES
  [ "$(head -c 8 "$1" | od -An -tx1 | tr -d ' \n')" = 89504e470d0a1a0a ] &&
    [ "$(png_size "$1")" = 1200x1400 ] && [ "$(stat -c %s "$1")" -ge "$2" ]
}

"$plot" -o "$work/small.png" "$source_dir/tests/fixtures/first_day.csv" 2> "$work/err"
check "small table renders" is_picture "$work/small.png" 20000
check "no diagnostics for a table" test ! -s "$work/err"

"$sunheat" > "$work/run.csv"
"$plot" -o "$work/run.png" < "$work/run.csv"
check "a whole run's table renders from standard input" is_picture "$work/run.png" 50000

tr -d '\r' < "$work/run.csv" | "$plot" -o "$work/lf.png" 2> "$work/err"
check "a table with LF line ends renders" is_picture "$work/lf.png" 50000
head -c 100000 "$work/run.csv" > "$work/cut.csv"  # ends in the middle of a row
"$plot" -o "$work/cut.png" "$work/cut.csv" 2> "$work/err"
check "a prefix cut in the middle of a row renders" is_picture "$work/cut.png" 20000
check "no diagnostics for a prefix" test ! -s "$work/err"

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
check "refuses rows out of order" refuse order "$header${row/ 0.00000000000000E+0000;/ 4.16666666666667E-0002;}" "line 2: day  4.16666666666667E-0002 is not hour 0"
check "refuses a table followed by a failure report" refuse report "$header$row"'Exception EInOutError in module sunheat at 00001B5D.\nDisk full.\r\n' "line 3: expected 6 fields, found 1"
check "refuses a header alone" refuse header "$header" "a header but no rows"
check "refuses a short row" refuse short "$header$row"' 1.0;2.0\r\n' "line 3: expected 6 fields, found 2"
check "refuses a malformed number" refuse number "$header${row/3.00000000000000E+0002/3.0E+0002             }" "line 2: field 2 is not a sunheat number"
check "refuses binary bytes" refuse binary '\x89PNG\r\n\x1a\n\x00\x00' "line 1"
"$plot" -o "$work/missing.png" "$work/does-not-exist" 2> "$work/err"
check "refuses a missing file with status 2" test $? -eq 2 -a "$(wc -l < "$work/err")" -eq 1

# --help and --version answer and succeed; the version is the project's.
"$plot" --help > "$work/help" 2>&1
check "--help exits 0 with the usage" sh -c "test $? -eq 0 && grep -q 'sunheat-plot \\[-o OUTPUT.png\\]' '$work/help'"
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
# and nothing in the name is run.
mkdir "$work/hostile"
for name in 'x.png"; system("touch pwned"); set output "y.png' "it's \"quoted\".png" 'back\slash\".png' \
            '$(touch pwned).png' "$(printf 'new\nline.png')" '-leading.png' '`touch pwned`.png'; do
  (cd "$work/hostile" && "$plot" -o "$name" "$source_dir/tests/fixtures/first_day.csv" 2> "$work/err")
  check "the output name $(printf '%q' "$name") is taken as it is" is_picture "$work/hostile/$name" 20000
  rm -f -- "$work/hostile/$name"
done
check "no command in a name ran" test -z "$(ls -A "$work/hostile")"

# gnuplot's reason when it fails, not its blank first line.
"$plot" -o "$work/no-such-folder/x.png" "$source_dir/tests/fixtures/first_day.csv" 2> "$work/err"
check "gnuplot's failure gives its reason and status 1" \
  sh -c "test $? -eq 1 && grep -qx 'sunheat-plot: gnuplot failed: cannot open file; output not changed (No such file or directory)' '$work/err'"

finish
