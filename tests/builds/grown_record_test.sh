#!/usr/bin/env bash
# The parameters' record grows without breaking its callers. The source
# tree copied and given one more parameter at the record's end, as
# CONTRIBUTING's "Adding a parameter" says (a double, 0 or more, that the
# model does not use), and its library built; then a caller compiled
# against the frozen 1.1.0 header and one compiled against the grown
# header, each run with today's library and with the grown one:
# - old caller, grown library: its values read, not a byte written after
#   its record, the new field at the exact run's value (a value read from
#   the paint after the record would be negative, which the check refuses),
#   the same numbers as with today's library;
# - new caller, today's library: refused at every entry with the reason.
#   grown_record_test.sh SOURCE_DIR TODAYS_LIBRARY (libsunheat.so)
set -euo pipefail
source=$1
today=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

mkdir "$work/tree"
tar -C "$source" --exclude=./build --exclude=./.git -cf - . | tar -C "$work/tree" -xf -
python3 - "$work/tree" <<'PY'
import sys
tree = sys.argv[1]
def edit(path, old, new):
    with open(f"{tree}/{path}") as f:
        text = f.read()
    if text.count(old) != 1:
        sys.exit(f"{path}: the place for the new parameter is not found once: {old!r}")
    with open(f"{tree}/{path}", "w") as f:
        f.write(text.replace(old, new))
edit("model/model_parameters.h", "  numeric::Extended declinationAmplitude;",
     "  numeric::Extended declinationAmplitude;\n  double groundAlbedo;")
edit("model/model_parameters.h", "    .declinationAmplitude = numeric::Widen(23.5),",
     "    .declinationAmplitude = numeric::Widen(23.5),\n    .groundAlbedo = 0.25,")
edit("parameters/parameter_options.cpp", "&ModelParameters::declinationAmplitude),",
     "&ModelParameters::declinationAmplitude),\n"
     "    DoubleOption(\"ground-albedo\", \"the ground's albedo\", \"1\", \"0 or more\", \"0.25\", kZeroOrMore,\n"
     "           &ModelParameters::groundAlbedo),")
edit("parameters/parameter_options.h", "kModelParameterCount = 12;", "kModelParameterCount = 13;")
edit("include/sunheat/sunheat.h", "  sunheat_extended declination_amplitude; /* degrees, -90 to 90 */",
     "  sunheat_extended declination_amplitude; /* degrees, -90 to 90 */\n  double ground_albedo;")
edit("library/library_parameters.cpp", "    offsetof(sunheat_parameters, declination_amplitude),",
     "    offsetof(sunheat_parameters, declination_amplitude),\n    offsetof(sunheat_parameters, ground_albedo),")
PY
cmake -S "$work/tree" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release > "$work/configure.log" 2>&1 ||
  { cat "$work/configure.log"; exit 1; }
cmake --build "$work/build" --target sunheat_shared > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
grown=$(find "$work/build" -name 'libsunheat.so.1' | head -n 1)
[ -n "$grown" ] || { echo "the grown build made no libsunheat.so.1"; exit 1; }

mkdir "$work/old" "$work/new"
cp "$source/tests/library/grown/sunheat-1.1.0.h" "$work/old/sunheat.h"
cp "$work/tree/include/sunheat/sunheat.h" "$work/new/sunheat.h"
gcc -std=c99 -Wall -Wextra -Werror -I"$work/old" "$source/tests/library/grown/caller.c" "$today" -o "$work/old-caller"
gcc -std=c99 -Wall -Wextra -Werror -I"$work/new" -DSUNHEAT_GROWN_FIELD=ground_albedo \
  "$source/tests/library/grown/caller.c" "$today" -o "$work/new-caller"
run() {  # CALLER LIBRARY: the caller with that library in place of the one it linked
  mkdir -p "$work/lib-$2"
  cp "$3" "$work/lib-$2/libsunheat.so.1"
  LD_LIBRARY_PATH="$work/lib-$2" "$work/$1"
}
failed=0
check() {  # NAME EXPECTED ACTUAL
  if [ "$2" != "$3" ]; then
    echo "$1: expected"; echo "$2"; echo "got"; echo "$3"; failed=1
  else
    echo "$1: as expected"
  fi
}
today_size=$(run old-caller today "$today" | sed -n '1s/record \([0-9]*\) bytes.*/\1/p')
old_today=$(run old-caller today "$today")
old_grown=$(run old-caller grown "$grown") || { echo "old caller, grown library: a byte after its record changed"; failed=1; }
check "old caller, grown library" "$old_today" "$old_grown"
grep -q '^size [0-9]*, hours 2000, rows 2000, latitude 30' <<< "$old_grown" ||
  { echo "old caller, grown library: its values not read"; failed=1; }

new_grown=$(run new-caller grown "$grown")
new_size=$(sed -n '1s/record \([0-9]*\) bytes.*/\1/p' <<< "$new_grown")
[ "$new_size" -gt "$today_size" ] || { echo "the grown record ($new_size) is not larger than today's ($today_size)"; failed=1; }
check "new caller, grown library" "$(sed "s/^size $today_size,/size $new_size,/; s/^record $today_size /record $new_size /" <<< "$old_today")
grown 0.25" "$new_grown"

version=$(sed -n '1s/.*library //p' <<< "$old_today")
reason="the parameters' size is $new_size, beyond this library's record of $today_size: the program was built against a newer sunheat than this library, $version"
check "new caller, today's library" "record $new_size bytes, library $version
set-up refused: $reason
setter refused: $reason
check refused: $reason
run refused: $reason" "$(run new-caller today "$today" | grep -v '^grown ')"
[ $failed -eq 0 ] || { echo "old caller with today's library:"; echo "$old_today"; }
exit $failed
