#!/usr/bin/env bash
# The fault probe of a build that reads no code address from the signal
# frame (SUNHEAT_FAULT_ADDRESS_FALLBACK, what an unknown processor gets):
# every fault is still reported after the rows before it, with status 1;
# an access violation names address 0 and an access of unknown kind.
#   fault_address_fallback_test.sh FAULT_PROBE SUNHEAT
set -uo pipefail
probe=$1
sunheat=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"
rows=$((55 + 145 * 3))
"$sunheat" | head -c $rows > "$work/rows"
while IFS='|' read -r mode pattern; do
  "$probe" "$mode" > "$work/$mode.out" 2> "$work/$mode.err"
  check "$mode: status 1" test $? -eq 1
  check "$mode: the rows before the fault" cmp -s -n $rows "$work/$mode.out" "$work/rows"
  tail -c +$((rows + 1)) "$work/$mode.out" > "$work/$mode.report"
  check "$mode: its report" env LC_ALL=C grep -Pzq "^${pattern}\r\n\$" "$work/$mode.report"
  check "$mode: nothing on standard error" test ! -s "$work/$mode.err"
done <<'CASES'
segv|Exception EAccessViolation in module fault_probe at 00000000\.\nAccess violation at address 00000000\. Read or write of address 00000010\.
stack|Exception EStackOverflow in module fault_probe at 00000000\.\nStack overflow\.
zerodivide|Exception EZeroDivide in module fault_probe at [0-9A-F]{8}\.\nFloating point division by zero\.
seam-invalid|Exception EInvalidOp in module fault_probe at [0-9A-F]{8}\.\nInvalid floating point operation\.
CASES
finish
