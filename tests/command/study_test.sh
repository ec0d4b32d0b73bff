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

latitudes=(-60 -45 -30 -15 0 15 30 45 60)
# As the README gives it.
printf '%s\n' "${latitudes[@]}" |
  parallel -j 2 -k "$model" --summary --hours 2000 --latitude {} |
  awk 'NR == 1 || !/^latitude;/' > "$work/study.csv"
check "parallel: a header and a line per latitude" test "$(wc -l < "$work/study.csv")" -eq $((1 + ${#latitudes[@]}))
line=2
for latitude in "${latitudes[@]}"; do
  "$model" --summary --no-header --hours 2000 --latitude "$latitude" > "$work/alone.csv"
  check "  latitude $latitude: the line of the run alone" cmp -s "$work/alone.csv" <(sed -n "${line}p" "$work/study.csv")
  line=$((line + 1))
done
mkdir "$work/runs"
printf '%s\n' "${latitudes[@]}" |
  xargs -P 2 -I '{}' sh -c "'$model' --summary --no-header --hours 2000 --latitude '{}' > '$work/runs/{}.csv'"
cat "$work"/runs/*.csv > "$work/xargs.csv"
check "xargs -P: the same lines, in any order" cmp -s <(sort "$work/xargs.csv") <(tail -n +2 "$work/study.csv" | sort)
check "  each a whole line" test "$(wc -l < "$work/xargs.csv")" -eq ${#latitudes[@]}

finish
