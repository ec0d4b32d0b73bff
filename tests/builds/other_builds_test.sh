#!/usr/bin/env bash
# The pinned SHA-256 (tests/table.sha256) is the x87 build's table's, and
# the README gives it; the program built over the software arithmetic for
# this machine has no x87 instruction. (That program's table and endings are
# checked by its own tests, tests/builds/program_checks.sh, as every build's.)
#   other_builds_test.sh SOFTWARE_BUILD_DIR X87_SUNHEAT
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
software=$1/sunheat
x87=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"
"$x87" > "$work/x87.csv"
check "the x87 build's table has the pinned SHA-256" \
  test "$(sha256sum < "$work/x87.csv" | cut -d' ' -f1)" = "$(cat "$here/table.sha256")"

# The README shows the same hash, for users to check their table with.
check "the README gives the pinned SHA-256" grep -qx "$(cat "$here/table.sha256")" "$here/../README.md"
check "the text for Windows users gives the pinned SHA-256" \
  grep -qx "    $(cat "$here/table.sha256")" "$here/../docs/README-Windows.txt"

# No x87 instruction: none of the f... mnemonics of the x87 unit.
objdump -d --no-show-raw-insn "$software" | awk '{ print $2 }' |
  grep -E '^f(ld|st|add|sub|mul|div|sin|cos|rndint|ist|ild|ldcw|nstcw|n?init|xch|chs|abs|u?com|prem|bstp|bld|sqrt|scale|tst|xam|free|nstsw|cmov)' > "$work/x87-instructions"
check "software: no x87 instruction in the program" test ! -s "$work/x87-instructions"

finish
