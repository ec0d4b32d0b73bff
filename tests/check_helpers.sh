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
# to_closed_pipe ERRFILE COMMAND...: runs the command with its standard
# output a pipe whose reader has already gone (SIGPIPE at its default, as a
# shell leaves it), its standard error into ERRFILE; prints its status, or
# "signal N" where a signal ended it.
to_closed_pipe() {
  python3 - "$@" <<'PY'
import os, subprocess, sys
read_end, write_end = os.pipe()
os.close(read_end)
with open(sys.argv[1], "wb") as err:
    status = subprocess.run(sys.argv[2:], stdout=write_end, stderr=err).returncode
print(status if status >= 0 else f"signal {-status}")
PY
}
