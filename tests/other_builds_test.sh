#!/usr/bin/env bash
# The program built over the software extended arithmetic for this machine:
# the checks of every build (tests/program_checks.sh, without its probe
# part here), the same table as the x87 build, whose SHA-256 is the pinned
# one; and no x87 instruction in it.
#   other_builds_test.sh SOFTWARE_BUILD_DIR X87_SUNHEAT
set -uo pipefail
here=$(cd "$(dirname "$0")" && pwd)
software=$1/sunheat
x87=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
"$x87" > "$work/x87.csv"
check "the x87 build's table has the pinned SHA-256" \
  test "$(sha256sum < "$work/x87.csv" | cut -d' ' -f1)" = "$(cat "$here/table.sha256")"

# The README shows the same hash, for users to check their table with.
check "the README gives the pinned SHA-256" grep -qx "$(cat "$here/table.sha256")" "$here/../README.md"

"$software" > "$work/software.csv" 2> "$work/software.err"
check "software: status 0" test $? -eq 0
check "software: the same table as the x87 build" cmp -s "$work/software.csv" "$work/x87.csv"
check "software: nothing on standard error" test ! -s "$work/software.err"
"$software" > /dev/full 2> "$work/full.err"
check "software: a full output ends with status 1" test $? -eq 1
check "software: the report goes to standard error" \
  env LC_ALL=C grep -Pzq '^Exception EInOutError in module sunheat at [0-9A-F]{8}\.\nDisk full\.\r\n$' "$work/full.err"

# No x87 instruction: none of the f... mnemonics of the x87 unit.
objdump -d --no-show-raw-insn "$software" | awk '{ print $2 }' |
  grep -E '^f(ld|st|add|sub|mul|div|sin|cos|rndint|ist|ild|ldcw|nstcw|n?init|xch|chs|abs|u?com|prem|bstp|bld|sqrt|scale|tst|xam|free|nstsw|cmov)' > "$work/x87-instructions"
check "software: no x87 instruction in the program" test ! -s "$work/x87-instructions"

echo "$failures failed"
[ $failures -eq 0 ]
