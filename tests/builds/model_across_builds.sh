#!/usr/bin/env bash
# sunheat-model's tables of other parameters from every build. The
# software arithmetic gives the same bytes on every processor: every other
# processor's program (under its qemu, or Node's WASI) writes the software
# program's table for a full-length run of other parameters, byte for
# byte. The x87 program's sine and cosine (FSIN, FCOS) are one unit off
# the correctly rounded value that the software arithmetic gives in about
# 3 % of evaluations; in the exact table no such unit reaches a printed
# digit, in others it can (the README's Platform section measures how
# often). So against the x87 program, on 300 parameter sets (short runs,
# the same sets every time) and three full-length ones, the tables must
# end alike and agree in every row, each field within 1e-12 of its value
# (the last digits of a few rows may differ; a fault in the arithmetic or
# the model would differ far more). The builds are the test build's own
# (software/ and cross/NAME/); a target not built here is left out.
#   model_across_builds.sh BUILD_DIR X87_SUNHEAT_MODEL
set -uo pipefail
build=$1
x87=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/../check_helpers.sh"

# A random decimal from its integer part's range and two to six decimals,
# into the variable named. (Not by $(...): a subshell draws from a
# generator seeded afresh, and the sets would change from run to run.)
decimal() {  # decimal VARIABLE LOW HIGH
  local whole=$(( $2 + RANDOM % ($3 - $2 + 1) ))
  local places=$(( 2 + RANDOM % 5 ))
  printf -v "$1" '%d.%0*d' "$whole" "$places" $(( (RANDOM * 32768 + RANDOM) % (10 ** places) ))
}
RANDOM=34
: > "$work/sets"
for _ in $(seq 300); do
  decimal latitude -89 88; decimal temperature 150 400; decimal q 0 5; decimal r 0 5; decimal p 0 5
  decimal a 0 1; decimal sigma 1 9; decimal solar 0 2000; decimal year 24 20000; decimal amplitude 0 89
  echo "--latitude $latitude --hours $(( 24 + RANDOM % 150 )) --initial-temperature $temperature" \
       "--process-noise $q --measurement-noise $r --initial-variance $p" \
       "--transition $a --stefan-boltzmann ${sigma}e-8 --solar-intensity $solar" \
       "--heat-factor 0.00$(( 1 + RANDOM % 9 )) --year-hours $year --declination-amplitude $amplitude" >> "$work/sets"
done
full=("--latitude -33.87 --process-noise 2 --year-hours 2000"
      "--latitude 78.2 --solar-intensity 1000.5 --heat-factor 0.0025 --declination-amplitude 45"
      "--latitude 0 --initial-temperature 250 --measurement-noise 1e-3 --stefan-boltzmann 4.9e-8")

# The table into FILE and its status. A run whose arithmetic overflows ends
# in the failure report, whose address is each program's own: it is left
# out of the comparison, the rows and the report's class and message not.
run_into() {  # run_into FILE RUNNER PROGRAM ARGUMENTS...
  local file=$1 runner=$2 program=$3
  shift 3
  # shellcheck disable=SC2068
  { if [ -n "$runner" ]; then "$runner" "$program" $@; else "$program" $@; fi; } > "$work/raw.csv" 2> /dev/null
  local status=$?
  sed 's/^\(.*Exception E[A-Za-z]* in module sunheat-model[.a-z]*\) at [0-9A-F]*\./\1 at ADDRESS./' "$work/raw.csv" > "$file"
  echo $status
}

# The status and the SHA-256 of the table (its report's address left out).
table() {  # table RUNNER PROGRAM ARGUMENTS...
  local status
  status=$(run_into "$work/t.csv" "$@")
  echo "$status $(sha256sum < "$work/t.csv" | cut -d' ' -f1)"
}

# Whether two tables agree as the x87's and the software arithmetic's must:
# the same lines, but rows whose fields differ, each within 1e-12 of its
# value. Prints how many rows differ, or where they part.
agree() {  # agree X87_TABLE SOFTWARE_TABLE
  awk -F';' -v other="$2" '
    { if ((getline line < other) <= 0) { bad = "the software table ends at line " NR; exit }
      if ($0 == line) next
      if (split(line, g, ";") != 6 || NF != 6) { bad = "line " NR " differs"; exit }
      ++rows
      for (i = 1; i <= 6; i++) {
        a = $i + 0; b = g[i] + 0; d = a > b ? a - b : b - a; m = a < 0 ? -a : a
        if (d > m * 1e-12 + 1e-15) { bad = "line " NR ", field " i ": " $i " against " g[i]; exit }
      } }
    END { if (!bad && (getline line < other) > 0) bad = "the software table goes on after line " NR
          if (bad) { print bad; exit 1 }
          print rows + 0 }' "$1"
}

# Against the x87 program: the same status, the same lines but a few
# rows' last digits.
software=$build/software/sunheat-model
if [ -x "$software" ]; then
  parted=0 identical=0 rows=0
  while read -r arguments; do
    x87Status=$(run_into "$work/x87.csv" "" "$x87" $arguments)
    softwareStatus=$(run_into "$work/software.csv" "" "$software" $arguments)
    if [ "$x87Status" != "$softwareStatus" ] || ! found=$(agree "$work/x87.csv" "$work/software.csv"); then
      parted=$((parted + 1)); echo "  parts: $arguments: status $x87Status against $softwareStatus; $found"
    elif [ "$found" -eq 0 ]; then
      identical=$((identical + 1))
    else
      rows=$((rows + found))
    fi
  done < "$work/sets"
  echo "  $identical of 300 tables identical; $rows rows of the others differ in their last digits"
  check "software: the x87 program's tables for 300 parameter sets, alike but the last digits" test $parted -eq 0
  for arguments in "${full[@]}"; do
    x87Status=$(run_into "$work/x87.csv" "" "$x87" $arguments)
    softwareStatus=$(run_into "$work/software.csv" "" "$software" $arguments)
    found=$(agree "$work/x87.csv" "$work/software.csv")
    agreed=$?
    check "software: a full run of $arguments, alike but the last digits of $found rows" \
      test "$x87Status" = "$softwareStatus" -a "$agreed" = 0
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
  # The same arithmetic as the software program: the same bytes.
  [ -x "$software" ] || continue
  arguments=${full[0]}
  here=$(table "" "$software" $arguments)
  check "$name: a full run of $arguments, complete, the software program's bytes" \
    sh -c "test '$(table "$runner" "$program" $arguments)' = '$here' && test '${here%% *}' = 0"
done

finish
