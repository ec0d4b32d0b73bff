#!/usr/bin/env bash
# A project outside the source tree built against an installed library:
# with CMake's find_package(sunheat CONFIG) and, the same source, with
# pkg-config's flags. Each program writes the exact table (its pinned
# SHA-256) and, for other parameters, sunheat-model's table.
#   library_consumer_test.sh --install BUILD_DIR SOURCE_DIR SUNHEAT_MODEL
#   library_consumer_test.sh PREFIX SOURCE_DIR SUNHEAT_MODEL
# The first installs the build (cmake --install) into a scratch prefix; the
# second takes a prefix that holds include/, lib/... already (the unpacked
# libsunheat-dev's usr/).
set -euo pipefail
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
if [ "$1" = --install ]; then
  shift
  cmake --install "$1" --prefix "$work/prefix" > /dev/null
  set -- "$work/prefix" "${@:2}"
fi
prefix=$1
source=$2
model=$3
expected=$(cat "$source/tests/table.sha256")

# The project copied out of the source tree: it sees nothing of it.
cp -r "$source/tests/library/consumer" "$work/project"
cmake -S "$work/project" -B "$work/cmake" -G Ninja -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_BUILD_TYPE=Release > "$work/configure.log" 2>&1 || { cat "$work/configure.log"; exit 1; }
cmake --build "$work/cmake" > "$work/build.log" 2>&1 || { cat "$work/build.log"; exit 1; }
programs=("$work/cmake/consumer" "$work/cmake/consumer_c")
throwing=("$work/cmake/consumer")
# The shared library's programs find it where it is installed, outside
# the system's paths, by the run path their link gave them (CMake's, or the
# README's -Wl,-rpath): nothing in the environment helps them.
libdir=$(dirname "$(find "$prefix" -name 'libsunheat.a' | head -n 1)")
unset LD_LIBRARY_PATH
if [ -e "$work/cmake/consumer_c_shared" ]; then
  readelf -d "$work/cmake/consumer_c_shared" | grep -q 'NEEDED.*\[libsunheat.so.1\]' ||
    { echo "consumer_c_shared does not load libsunheat.so.1"; exit 1; }
  programs+=("$work/cmake/consumer_c_shared" "$work/cmake/consumer_shared")
  throwing+=("$work/cmake/consumer_shared")
fi
echo "built with find_package(sunheat CONFIG)"

if command -v pkg-config > /dev/null; then
  # As the README gives them: the shared library with its run path, and
  # the static one by its file.
  PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name sunheat.pc)")
  export PKG_CONFIG_PATH
  # shellcheck disable=SC2046
  g++ -std=c++17 -O2 "$work/project/consumer.cpp" $(pkg-config --cflags --libs sunheat) \
    -Wl,-rpath,"$(pkg-config --variable=libdir sunheat)" -o "$work/consumer-pc"
  # shellcheck disable=SC2046
  gcc -std=c99 -Wall -Wextra -pedantic -Werror -O2 "$work/project/consumer.c" $(pkg-config --cflags --libs sunheat) \
    -Wl,-rpath,"$(pkg-config --variable=libdir sunheat)" -o "$work/consumer-c-pc"
  # shellcheck disable=SC2046
  gcc -std=c99 -O2 "$work/project/consumer.c" $(pkg-config --cflags sunheat) \
    "$(pkg-config --variable=libdir sunheat)/libsunheat.a" -lstdc++ -lm -o "$work/consumer-c-pc-static"
  programs+=("$work/consumer-pc" "$work/consumer-c-pc" "$work/consumer-c-pc-static")
  throwing+=("$work/consumer-pc")
  # Where the shared library is installed, -lsunheat is it; the static
  # program loads no library of ours.
  if [ -e "$libdir/libsunheat.so" ]; then
    readelf -d "$work/consumer-c-pc" | grep -q 'NEEDED.*\[libsunheat.so.1\]' ||
      { echo "the pkg-config program does not load libsunheat.so.1"; exit 1; }
  fi
  ! readelf -d "$work/consumer-c-pc-static" | grep -q 'NEEDED.*libsunheat' ||
    { echo "the static pkg-config program loads libsunheat"; exit 1; }
  echo "built with pkg-config: $(pkg-config --cflags --libs sunheat)"
else
  echo "pkg-config is not installed: not built with its flags"
fi

for program in "${programs[@]}"; do
  found=$("$program" | sha256sum | cut -d' ' -f1)
  [ "$found" = "$expected" ] || { echo "$program: the exact run's table has SHA-256 $found, not $expected"; exit 1; }
  cmp <("$program" latitude -12.5 hours 3000 process-noise 1.5) \
      <("$model" --latitude -12.5 --hours 3000 --process-noise 1.5) ||
    { echo "$program: not sunheat-model's table for the same parameters"; exit 1; }
  set +e
  "$program" latitude 95 > /dev/null 2> "$work/refused"
  status=$?
  set -e
  [ $status -eq 2 ] && grep -q -- '--latitude "95": beyond a pole' "$work/refused" ||
    { echo "$program: latitude 95: status $status, $(cat "$work/refused")"; exit 1; }
done
# A C++ sink's exception reaches the C++ caller through either library,
# its rounding mode and flags given back (the program checks them); each
# program also names its own kHeaderLine and kExactRun, as the library's
# inner constants are named, and so links only if those stay the library's.
for program in "${throwing[@]}"; do
  set +e
  said=$("$program" throwing 2>&1)
  status=$?
  set -e
  [ $status -eq 0 ] || { echo "$program throwing: status $status: $said"; exit 1; }
done
echo "a throwing sink's exception reaches the caller through ${#throwing[@]} programs, the environment given back"
# The library's tables are sunheat-model's over the 361 latitudes -90 to
# 90 by 0.5, full length (their SHA-256, two at a time): the library and
# the program take the same sine and cosine.
export model
library_program=${programs[0]}
export library_program
seq -90 0.5 90 | xargs -P 2 -I '{}' sh -c \
  'echo "{} $("$library_program" latitude {} | sha256sum | cut -c1-64) $("$model" --latitude {} | sha256sum | cut -c1-64)"' \
  > "$work/latitudes"
[ "$(wc -l < "$work/latitudes")" -eq 361 ] || { echo "the latitudes: $(wc -l < "$work/latitudes") lines, not 361"; exit 1; }
awk '$2 != $3 { print "latitude " $1 ": the library'"'"'s table is not sunheat-model'"'"'s"; bad = 1 } END { exit bad }' \
  "$work/latitudes" || exit 1
echo "the library's tables of the 361 latitudes are sunheat-model's"
# The columns entry from C: the temperatures of the table's second column.
"$work/cmake/consumer_c" columns latitude -12.5 hours 3000 > "$work/columns"
[ "$(wc -l < "$work/columns")" -eq 3000 ] || { echo "consumer_c columns: $(wc -l < "$work/columns") lines, not 3000"; exit 1; }
# Each 17-digit temperature agrees with the table's 15-digit field.
paste -d' ' "$work/columns" <("$model" --latitude -12.5 --hours 3000 | tail -n +2 | cut -d';' -f2) |
  awk '{ d = $1 - $2; if (d < 0) d = -d; if (d > 1e-12 * ($1 < 0 ? -$1 : $1)) { print "hour " NR-1 ": " $0; bad = 1 } } END { exit bad }' ||
  { echo "consumer_c columns: temperatures not the table's"; exit 1; }
echo "each writes the exact table, sunheat-model's for other parameters, and refuses what it refuses; the C columns hold the table's temperatures"
