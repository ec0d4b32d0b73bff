# Sourced by the shell tests:
#   check DESCRIPTION COMMAND...   runs the command, prints "ok: ..." or
#                                  "FAILED: ...", and counts the failures
#   finish                         prints the count; its status is the test's
failures=0
check() {
  if "${@:2}"; then echo "ok: $1"; else echo "FAILED: $1"; failures=$((failures + 1)); fi
}
finish() {
  echo "$failures failed"
  [ $failures -eq 0 ]
}
