#!/usr/bin/env bash
# sunheat-model's tables of other parameters from every build, byte for
# byte: a table is a function of its parameters alone. Every build takes
# the correctly rounded sine and cosine (the x87 program too, whose own
# FSIN and FCOS are one unit off for about one argument in a hundred), so
# the x87 program, the software program and every other processor's (under
# its qemu, or Node's WASI) write the same bytes: for 300 random parameter
# sets (short runs, the same sets every time), for the 361 latitudes from
# -90 to 90 by 0.5 at full length, for 24 full runs of other year lengths
# and amplitudes, and for 263,000 hours of the exact run's other
# parameters. The builds are the test build's own (software/
# and cross/NAME/); a target not built here is left out.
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
# Full runs of other years and amplitudes: each year length gives the
# declination's angle other arguments, where another build's cosine would
# part from this one's (the sets above share few at full length).
: > "$work/years"
for _ in $(seq 24); do
  decimal latitude -80 80; decimal year 24 40000; decimal amplitude 1 89
  echo "--latitude $latitude --year-hours $year --declination-amplitude $amplitude" >> "$work/years"
done
full=("--latitude -33.87 --process-noise 2 --year-hours 2000"
      "--latitude 78.2 --solar-intensity 1000.5 --heat-factor 0.0025 --declination-amplitude 45"
      "--latitude 0 --initial-temperature 250 --measurement-noise 1e-3 --stefan-boltzmann 4.9e-8")

# A record of measurements for the filter (every 7th hour, a daily wave
# and a little more), made once here and read from standard input by every
# build: its table with the filter's columns and its summary with the
# likelihood, byte for byte.
awk 'BEGIN { print "hour;temperature"
             for (h = 3; h < 9000; h += 7) printf "%d;%.3f\n", h, 285 + 12 * sin(h * 0.2618) + (h % 5) * 0.4 }' \
  > "$work/record.csv"
measured=("--latitude 40.7 --hours 8766 --measurements - --filter-columns"
          "--latitude -20 --hours 8766 --process-noise 0.05 --measurements - --summary")

# The table into FILE and its status. A run whose arithmetic overflows ends
# in the failure report, whose address and module file name (sunheat-model,
# .exe, .wasm) are each program's own: they are left out of the comparison,
# the rows and the report's class and message not.
run_into() {  # run_into FILE RUNNER PROGRAM ARGUMENTS...
  local file=$1 runner=$2 program=$3
  shift 3
  # shellcheck disable=SC2068
  { if [ -n "$runner" ]; then "$runner" "$program" $@; else "$program" $@; fi; } > "$work/raw.csv" 2> /dev/null
  local status=$?
  sed 's/^\(.*Exception E[A-Za-z]* in module sunheat-model\)[.a-z]* at [0-9A-F]*\./\1 at ADDRESS./' "$work/raw.csv" > "$file"
  echo $status
}

# The status and the SHA-256 of the table (its report's address left out).
table() {  # table RUNNER PROGRAM ARGUMENTS...
  local status
  status=$(run_into "$work/t.csv" "$@")
  echo "$status $(sha256sum < "$work/t.csv" | cut -d' ' -f1)"
}

# The x87 program and the software program: the same status and bytes
# for every set; one line for each that parts.
software=$build/software/sunheat-model
same_tables() {  # same_tables RUNNER_A PROGRAM_A RUNNER_B PROGRAM_B [complete] < SETS
  local parted=0 arguments a b
  while read -r arguments; do
    b=$(table "$3" "$4" $arguments)
    # "complete": only the sets whose run B completes.
    [ "${5:-}" != complete ] || [ "${b%% *}" = 0 ] || continue
    a=$(table "$1" "$2" $arguments)
    if [ "$a" != "$b" ]; then
      parted=$((parted + 1))
      [ $parted -gt 5 ] || echo "  parts: $arguments: $a against $b"
    fi
  done
  [ $parted -eq 0 ]
}
if [ -x "$software" ]; then
  check "software: the x87 program's tables for 300 parameter sets, byte for byte" \
    same_tables "" "$x87" "" "$software" < "$work/sets"
  for arguments in "${full[@]}"; do
    check "software: a full run of $arguments, byte for byte" \
      test "$(table "" "$x87" $arguments)" = "$(table "" "$software" $arguments)"
  done
  for arguments in "${measured[@]}"; do
    check "software: $arguments, a record of measurements, byte for byte" \
      test "$(table "" "$x87" $arguments < "$work/record.csv")" = "$(table "" "$software" $arguments < "$work/record.csv")"
  done
  check "software: 24 full runs of other year lengths and amplitudes, byte for byte" \
    same_tables "" "$x87" "" "$software" < "$work/years"
  check "software: 263,000 hours of the exact run's other parameters, byte for byte" \
    test "$(table "" "$x87" --hours 263000)" = "$(table "" "$software" --hours 263000)"
  # The 361 latitudes, two at a time: each line the latitude and the two
  # tables' SHA-256.
  export x87 software
  seq -90 0.5 90 | xargs -P 2 -I '{}' sh -c \
    'echo "{} $("$x87" --latitude {} | sha256sum | cut -c1-64) $("$software" --latitude {} | sha256sum | cut -c1-64)"' \
    > "$work/latitudes"
  check "software: the 361 latitudes -90 to 90 by 0.5, full length, byte for byte" \
    sh -c "test \$(wc -l < '$work/latitudes') -eq 361 && awk '\$2 != \$3 { print \"  parts: latitude \" \$1; bad = 1 } END { exit bad }' '$work/latitudes'"
  # And with the record of measurements, its filter's columns too, for
  # 2,000 hours of each.
  export record="$work/record.csv"
  seq -90 0.5 90 | xargs -P 2 -I '{}' sh -c \
    'echo "{} $("$x87" --latitude {} --hours 2000 --measurements "$record" --filter-columns | sha256sum | cut -c1-64) $("$software" --latitude {} --hours 2000 --measurements "$record" --filter-columns | sha256sum | cut -c1-64)"' \
    > "$work/measured-latitudes"
  check "software: the 361 latitudes with the record of measurements, byte for byte" \
    sh -c "test \$(wc -l < '$work/measured-latitudes') -eq 361 && awk '\$2 != \$3 { print \"  parts: latitude \" \$1; bad = 1 } END { exit bad }' '$work/measured-latitudes'"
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
  # Its runner: the qemu its toolchain found, or Node's WASI.
  runner=$(sed -n 's/^SUNHEAT_QEMU_PROGRAM:FILEPATH=//p' "$cache")
  case $program in *.wasm) runner=$(dirname "$0")/../../tools/run-wasi ;; esac
  # No runner: a program this machine runs itself (i686), or none.
  if [ -z "$runner" ] || [ "$runner" = SUNHEAT_QEMU_PROGRAM-NOTFOUND ]; then
    "$program" --version > /dev/null 2>&1 || continue
    runner=
  fi
  # Every arithmetic, the x87's of another processor too: the same bytes
  # as this machine's x87 program, for a full run and every short set.
  arguments=${full[0]}
  here=$(table "" "$x87" $arguments)
  check "$name: a full run of $arguments, complete, this machine's bytes" \
    sh -c "test '$(table "$runner" "$program" $arguments)' = '$here' && test '${here%% *}' = 0"
  for measuring in "${measured[@]}"; do
    here=$(table "" "$x87" $measuring < "$work/record.csv")
    check "$name: $measuring, a record of measurements, this machine's bytes" \
      sh -c "test '$(table "$runner" "$program" $measuring < "$work/record.csv")' = '$here' && test '${here%% *}' = 0"
  done
  # qemu's x87 does not trap on an unmasked exception: a run that should
  # end on its fault goes on in NaNs. An x87 program under qemu is held to
  # the sets that complete.
  if [ -n "$runner" ] && grep -q '^SUNHEAT_ARITHMETIC:STRING=x87' "$cache"; then
    check "$name: the parameter sets that complete, byte for byte (qemu's x87 does not trap)" \
      same_tables "$runner" "$program" "" "$x87" complete < "$work/sets"
  else
    check "$name: the 300 parameter sets, byte for byte" same_tables "$runner" "$program" "" "$x87" < "$work/sets"
  fi
done

finish
