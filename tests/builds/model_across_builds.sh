#!/usr/bin/env bash
# sunheat-model's tables of other parameters from every build: the
# software arithmetic's program against this machine's x87 one on 300
# random parameter sets (short runs, a fixed seed) and three full-length
# ones, and every other processor's program (under its qemu, or Node's
# WASI) on one full-length run of other parameters. They are the same
# bytes on these sets. Not on every set: where FSIN or FCOS is one unit
# from the correctly rounded value that the software arithmetic gives,
# and a printed digit shows it (the README's Platform section measures how
# often), the x87's table differs from the others in a few rows; these
# sets hold every other difference off. The builds are the test build's
# own (software/ and cross/NAME/); a target not built here is left out.
#   model_across_builds.sh BUILD_DIR X87_SUNHEAT_MODEL
set -uo pipefail
build=$1
x87=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"

# A random decimal from its integer part's range and two to six decimals.
decimal() {  # decimal LOW HIGH
  local whole=$(( $1 + RANDOM % ($2 - $1 + 1) ))
  local places=$(( 2 + RANDOM % 5 ))
  printf '%d.%0*d' "$whole" "$places" $(( (RANDOM * 32768 + RANDOM) % (10 ** places) ))
}
RANDOM=34
: > "$work/sets"
for _ in $(seq 300); do
  echo "--latitude $(decimal -89 88) --hours $(( 24 + RANDOM % 150 )) --initial-temperature $(decimal 150 400)" \
       "--process-noise $(decimal 0 5) --measurement-noise $(decimal 0 5) --initial-variance $(decimal 0 5)" \
       "--transition $(decimal 0 1) --stefan-boltzmann $(decimal 1 9)e-8 --solar-intensity $(decimal 0 2000)" \
       "--heat-factor 0.00$(( 1 + RANDOM % 9 )) --year-hours $(decimal 24 20000) --declination-amplitude $(decimal 0 89)" >> "$work/sets"
done
full=("--latitude -33.87 --process-noise 2 --year-hours 2000"
      "--latitude 78.2 --solar-intensity 1000.5 --heat-factor 0.0025 --declination-amplitude 45"
      "--latitude 0 --initial-temperature 250 --measurement-noise 1e-3 --stefan-boltzmann 4.9e-8")

# The table's SHA-256 and the status. A run whose arithmetic overflows ends
# in the failure report, whose address is each program's own: it is left
# out of the comparison, the rows and the report's class and message not.
table() {  # table RUNNER PROGRAM ARGUMENTS...
  local runner=$1 program=$2
  shift 2
  # shellcheck disable=SC2068
  { if [ -n "$runner" ]; then "$runner" "$program" $@; else "$program" $@; fi; } > "$work/t.csv" 2> /dev/null
  local status=$?
  echo "$status $(sed 's/^\(.*Exception E[A-Za-z]* in module sunheat-model[.a-z]*\) at [0-9A-F]*\./\1 at ADDRESS./' "$work/t.csv" |
                  sha256sum | cut -d' ' -f1)"
}

software=$build/software/sunheat-model
if [ -x "$software" ]; then
  differing=0
  while read -r arguments; do
    [ "$(table "" "$x87" $arguments)" = "$(table "" "$software" $arguments)" ] || {
      differing=$((differing + 1)); echo "  differs: $arguments"; }
  done < "$work/sets"
  check "software: the x87 program's tables for 300 random parameter sets" test $differing -eq 0
  for arguments in "${full[@]}"; do
    check "software: a full run of $arguments" test "$(table "" "$x87" $arguments)" = "$(table "" "$software" $arguments)"
  done
else
  echo "no software build here: skipped"
fi

for folder in "$build"/cross/*/; do
  name=$(basename "$folder")
  cache=$folder/CMakeCache.txt
  [ -f "$cache" ] || continue
  program=$folder/sunheat-model
  [ -f "$program" ] || program=$folder/sunheat-model.wasm
  [ -f "$program" ] || continue
  # An x87 program of another processor is not run here (qemu's FSIN
  # reduces exactly).
  if grep -q '^SUNHEAT_ARITHMETIC:STRING=x87' "$cache"; then continue; fi
  # Its runner: the qemu its toolchain found, or Node's WASI.
  runner=$(sed -n 's/^SUNHEAT_QEMU_PROGRAM:FILEPATH=//p' "$cache")
  case $program in *.wasm) runner=$(dirname "$0")/../../tools/run-wasi ;; esac
  [ -n "$runner" ] && [ "$runner" != SUNHEAT_QEMU_PROGRAM-NOTFOUND ] || continue
  arguments=${full[0]}
  here=$(table "" "$x87" $arguments)
  check "$name: a full run of $arguments, complete, as this machine's" \
    sh -c "test '$(table "$runner" "$program" $arguments)' = '$here' && test '${here%% *}' = 0"
done

finish
