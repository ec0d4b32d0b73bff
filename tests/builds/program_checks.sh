#!/usr/bin/env bash
# The program of one build, checked from outside, as a user would run it:
#   program_checks.sh RUNNER SUNHEAT FAULT_PROBE SUNHEAT_MODEL
#     RUNNER is the emulator (qemu-<arch>, tools/run-wasi) or "" to run the
#     program directly.
#     The table's SHA-256 is the pinned one (tests/table.sha256), status 0,
#     nothing on standard error; "> /dev/full" ends with status 1 and the
#     report on standard error; an arithmetic trap through the seam ends
#     with the rows before it and its report, status 1. sunheat-model
#     writes the pinned table with no options and with the exact run's
#     parameters spelled out.
#   program_checks.sh --inspect-x87 SUNHEAT
#     A program that cannot be run faithfully here: a static program of its
#     processor that holds FSIN and FCOS.
set -uo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
source "$(dirname "$0")/../check_helpers.sh"

if [ "$1" = "--inspect-x87" ]; then
  program=$2
  check "a 32-bit x86 program" sh -c "od -An -tx1 -j4 -N1 '$program' | grep -q 01 && od -An -tx1 -j18 -N2 '$program' | grep -q '03 00'"
  objdump -d --no-show-raw-insn "$program" | awk '{ print $2 }' > "${TMPDIR:-/tmp}/sunheat-mnemonics.$$"
  check "it holds FSIN" grep -qx fsin "${TMPDIR:-/tmp}/sunheat-mnemonics.$$"
  check "it holds FCOS" grep -qx fcos "${TMPDIR:-/tmp}/sunheat-mnemonics.$$"
  rm -f "${TMPDIR:-/tmp}/sunheat-mnemonics.$$"
  finish
  exit
fi

runner=$1
program=$2
probe=$3
model=$4
run() { if [ -n "$runner" ]; then "$runner" "$@"; else "$@"; fi; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
expected=$(cat "$here/table.sha256")

run "$program" > "$work/table.csv" 2> "$work/table.err"
check "status 0" test $? -eq 0
check "the pinned table" test "$(sha256sum < "$work/table.csv" | cut -d' ' -f1)" = "$expected"
check "nothing on standard error" test ! -s "$work/table.err"

run "$program" > /dev/full 2> "$work/full.err"
check "a full output ends with status 1" test $? -eq 1
check "the report goes to standard error" \
  env LC_ALL=C grep -Pzq '^Exception EInOutError in module sunheat(\.wasm)? at [0-9A-F]{8}\.\nDisk full\.\r\n$' "$work/full.err"

run "$model" > "$work/model.csv" 2> "$work/model.err"
check "sunheat-model with no options: status 0, the pinned table" \
  sh -c "test $? -eq 0 && test \$(sha256sum < '$work/model.csv' | cut -d' ' -f1) = $expected && test ! -s '$work/model.err'"
run "$model" --latitude 0.89011792rad --hours 26300 --initial-temperature 300 --process-noise 0.5 \
  --measurement-noise 0.2 --initial-variance 0.6 --transition 1 --stefan-boltzmann 5.6704e-8 --solar-intensity 1368 \
  --heat-factor 0.001 --year-hours 8766.24 --declination-amplitude 23.5 > "$work/spelled.csv"
check "sunheat-model with the exact run spelled out: the pinned table" \
  test "$(sha256sum < "$work/spelled.csv" | cut -d' ' -f1)" = "$expected"

head -c $((55 + 145 * 3)) "$work/table.csv" > "$work/rows"
for fault in "seam-zerodivide EZeroDivide Floating point division by zero" \
             "seam-invalid EInvalidOp Invalid floating point operation" \
             "seam-overflow EOverflow Floating point overflow"; do
  read -r mode class message <<< "$fault"
  run "$probe" "$mode" > "$work/$mode.out" 2> "$work/$mode.err"
  check "$mode: status 1" test $? -eq 1
  check "$mode: the rows before the fault" cmp -s -n $((55 + 145 * 3)) "$work/$mode.out" "$work/rows"
  tail -c +$((55 + 145 * 3 + 1)) "$work/$mode.out" > "$work/$mode.report"
  check "$mode: its report" env LC_ALL=C grep -Pzq \
    "^Exception $class in module fault_probe(\\.wasm)? at [0-9A-F]{8}\\.\\n$message\\.\\r\\n\$" "$work/$mode.report"
done

finish
