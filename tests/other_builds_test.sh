#!/usr/bin/env bash
# The program built over the software extended arithmetic, for x86-64 and
# for aarch64 (run under qemu-aarch64), writes the same table as the x87
# build, whose bytes the in-process tests pin; the x86-64 one contains no
# x87 instruction; a full standard output still gives the report and
# status 1.
#   other_builds_test.sh SOFTWARE_BUILD_DIR AARCH64_BUILD_DIR X87_SUNHEAT
set -uo pipefail
software=$1/sunheat
aarch64=$2/sunheat
x87=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
ran=0
check() {  # check DESCRIPTION COMMAND...
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
"$x87" > "$work/x87.csv"

# A program (with its runner, if any) on a clean run and on a full output.
exercise() {  # exercise NAME RUNNER... PROGRAM
  local name=$1
  shift
  "$@" > "$work/$name.csv" 2> "$work/$name.err"
  check "$name: status 0" test $? -eq 0
  check "$name: the same table as the x87 build" cmp -s "$work/$name.csv" "$work/x87.csv"
  check "$name: nothing on standard error" test ! -s "$work/$name.err"
  "$@" > /dev/full 2> "$work/$name.full"
  check "$name: a full output ends with status 1" test $? -eq 1
  check "$name: the report goes to standard error" \
    env LC_ALL=C grep -Pzq '^Exception EInOutError in module sunheat at [0-9A-F]{8}\.\nDisk full\.\r\n$' "$work/$name.full"
}

if [ -x "$software" ]; then
  ran=1
  exercise software-x86-64 "$software"
  # No x87 instruction: none of the f... mnemonics of the x87 unit.
  objdump -d --no-show-raw-insn "$software" | awk '{ print $2 }' |
    grep -E '^f(ld|st|add|sub|mul|div|sin|cos|rndint|ist|ild|ldcw|nstcw|n?init|xch|chs|abs|u?com|prem|bstp|bld|sqrt|scale|tst|xam|free|nstsw|cmov)' > "$work/x87-instructions"
  check "software-x86-64: no x87 instruction in the program" test ! -s "$work/x87-instructions"
else
  echo "no software-arithmetic build: not checked"
fi

if [ -x "$aarch64" ] && command -v qemu-aarch64 > /dev/null; then
  ran=1
  check "aarch64: an Arm program" sh -c "file -b '$aarch64' 2>/dev/null | grep -q aarch64 || od -An -tx1 -j18 -N2 '$aarch64' | grep -q 'b7 00'"
  exercise aarch64 qemu-aarch64 "$aarch64"
else
  echo "no aarch64 build or no qemu-aarch64 (Debian: g++-aarch64-linux-gnu, qemu-user): not checked"
fi

[ $ran -eq 1 ] || exit 77
echo "$failures failed"
[ $failures -eq 0 ]
