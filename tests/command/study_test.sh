#!/usr/bin/env bash
# The README's latitude study: one sunheat-model run per latitude, as
# independent processes on the machine's cores, through GNU parallel (which
# keeps each job's output whole and, with -k, in the job list's order) and
# through xargs -P (each job into a file of its own, since the runs write
# their lines in blocks that would interleave on one pipe); the summary
# lines under one header form one table, and each line is the line of the
# same run alone.
#   study_test.sh SUNHEAT_MODEL
set -uo pipefail
model=$1
if ! command -v parallel > /dev/null; then
  echo "GNU parallel is not installed (Debian: parallel): skipped"
  exit 77
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"

latitudes=(-60 -45 -30 -15 0 15 30 45 0.89011792rad)
# As the README gives it, the build's programs on the path.
export PATH="$(dirname "$model"):$PATH"
set -o pipefail
printf '%s\n' "${latitudes[@]}" |
  parallel -j 2 -k sunheat-model --summary --hours 2000 --latitude {} |
  awk 'NR == 1 || !/^latitude;/' > "$work/study.csv"
check "parallel: the pipeline's status 0" test $? -eq 0
check "parallel: a header and a line per latitude" test "$(wc -l < "$work/study.csv")" -eq $((1 + ${#latitudes[@]}))
line=2
for latitude in "${latitudes[@]}"; do
  "$model" --summary --no-header --hours 2000 --latitude "$latitude" > "$work/alone.csv"
  check "  latitude $latitude: the line of the run alone" cmp -s "$work/alone.csv" <(sed -n "${line}p" "$work/study.csv")
  line=$((line + 1))
done
mkdir "$work/runs"
printf '%s\n' "${latitudes[@]}" |
  xargs -P 2 -I '{}' sh -c "sunheat-model --summary --no-header --hours 2000 --latitude '{}' > '$work/runs/{}.csv'"
cat "$work"/runs/*.csv > "$work/xargs.csv"
check "xargs -P: the same lines, in any order" cmp -s <(sort "$work/xargs.csv") <(tail -n +2 "$work/study.csv" | sort)
check "  each a whole line" test "$(wc -l < "$work/xargs.csv")" -eq ${#latitudes[@]}

# Every field a number, the latitude given in radians too: a table that
# reads as numbers column by column.
check "every field of the study a number" python3 - "$work/study.csv" <<'PY'
import sys
header, *lines = open(sys.argv[1], newline="").read().split("\r\n")[:-1]
for line in lines:
    for field in line.split(";"):
        float(field)
PY

# A study with a run whose arithmetic fails (a huge first temperature):
# the pipeline ends non-zero, the table holds the header and the other
# runs' lines and nothing else, and the report is on standard error.
printf '%s\n' 300 1e300 250 |
  parallel -j 2 -k "$model" --summary --hours 200 --initial-temperature {} 2> "$work/failed.err" |
  awk 'NR == 1 || !/^latitude;/' > "$work/failed.csv"
check "a study with a failing run: the pipeline's status not 0" test $? -ne 0
check "  the header and the two good lines, nothing else" \
  sh -c "test \$(wc -l < '$work/failed.csv') -eq 3 && ! grep -q Exception '$work/failed.csv' && test \$(grep -c '^latitude;' '$work/failed.csv') -eq 1"
check "  the report on standard error" grep -q "Exception EOverflow in module sunheat-model" "$work/failed.err"
printf '%s\n' 300 1e300 |
  xargs -P 2 -I '{}' sh -c "'$model' --summary --no-header --hours 200 --initial-temperature '{}' > '$work/runs/t{}.csv'" 2> /dev/null
check "  through xargs -P: status 123, the failed run's file empty" \
  sh -c "test $? -eq 123 && test ! -s '$work/runs/t1e300.csv' && test -s '$work/runs/t300.csv'"

finish
