#!/usr/bin/env bash
# sunheat.exe and the fault probe, cross-built with MinGW-w64, under Wine:
# the same table byte for byte as the Linux build, status 0; each fault
# gives the rows before it, the two-line report and status 1; a write the
# platform refuses gives EInOutError with the platform's number. The
# download, each build's ZIP (cpack), holds the program, a text for
# Windows users, the README, the licence and the manual as text (ASCII, CR
# LF), and the 64-bit one runs from it.
#   windows_test.sh WINDOWS_X86_64_BUILD_DIR WINDOWS_I686_BUILD_DIR LINUX_SUNHEAT
set -uo pipefail
win64=$1
win32=$2
linux_sunheat=$3
if [ ! -f "$win64/sunheat.exe" ]; then
  echo "no Windows build (the MinGW-w64 toolchain is not installed): skipped"
  exit 77
fi
launchers=()
for candidate in wine /usr/lib/wine/wine64 wine64; do
  if command -v "$candidate" > /dev/null; then launchers+=("$candidate"); fi
done
if [ ${#launchers[@]} -eq 0 ]; then
  echo "Wine is not installed: skipped"
  exit 77
fi
win64=$(cd "$win64" && pwd)  # Wine wants an absolute prefix
export WINEPREFIX=$win64/wineprefix WINEDLLOVERRIDES="mscoree,mshtml="
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The launcher that runs a 64-bit program here. Debian's "wine" starts a
# 32-bit launcher when 32-bit Wine is installed, which fails on a kernel
# without 32-bit support; the 64-bit loader then does. When none works,
# Wine's own messages say why.
wine=
for candidate in "${launchers[@]}"; do
  if WINEDEBUG=err+all "$candidate" "$win64/sunheat.exe" > /dev/null 2> "$work/launcher.err"; then
    wine=$candidate
    break
  fi
  echo "$candidate does not run sunheat.exe (status $?):"
  grep -m 5 '[^[:space:]]' "$work/launcher.err" | sed 's/^/  /'
done
if [ -z "$wine" ]; then
  echo "FAILED: no Wine launcher runs a 64-bit program here"
  exit 1
fi
echo "Wine launcher: $wine"
export WINEDEBUG=-all
source "$(dirname "$0")/../check_helpers.sh"

# The 32-bit build cannot run here; it must have been built and linked.
is_pe32_i386() { [ "$(od -An -tx1 -j"$(( $(od -An -tu4 -j60 -N4 "$1") + 4 ))" -N2 "$1" | tr -d ' ')" = 4c01 ]; }
check "32-bit sunheat.exe is a PE32 i386 program" is_pe32_i386 "$win32/sunheat.exe"
check "32-bit fault_probe.exe is a PE32 i386 program" is_pe32_i386 "$win32/fault_probe.exe"

"$linux_sunheat" > "$work/linux.csv"
"$wine" "$win64/sunheat.exe" > "$work/windows.csv" 2> "$work/err"
status=$?
check "sunheat.exe ends with status 0" test $status -eq 0
check "the Windows table is byte-identical to the Linux one" cmp -s "$work/linux.csv" "$work/windows.csv"

# Standard output that refuses every write (ERROR_DISK_FULL, 112, which the
# I/O table does not name): status 1, and the report on standard error.
"$wine" "$win64/sunheat.exe" > /dev/full 2> "$work/full.err"
status=$?
check "a full device ends with status 1" test $status -eq 1
check "the refused report goes to standard error" \
  env LC_ALL=C grep -Pzq '^Exception EInOutError in module sunheat\.exe at [0-9A-F]{8}\.\nI/O error 112\.\r\n$' "$work/full.err"

prefix_bytes=$((55 + 3 * 145))
head -c $prefix_bytes "$work/linux.csv" > "$work/prefix"
probe() {  # probe MODE CLASS MESSAGE_REGEX [PREFIX_BYTES]
  local expected_prefix=${4:-$prefix_bytes}
  "$wine" "$win64/fault_probe.exe" "$1" > "$work/$1.out" 2> "$work/$1.err"
  local status=$?
  [ $status -eq 1 ] || { echo "  status $status"; return 1; }
  cmp -s -n "$expected_prefix" "$work/$1.out" "$work/prefix" || { echo "  rows before the fault differ"; return 1; }
  # The report as bytes: first line ends with LF alone, the second with CR LF.
  tail -c +$((expected_prefix + 1)) "$work/$1.out" > "$work/$1.report"
  LC_ALL=C grep -Pzq "^Exception $2 in module fault_probe\\.exe at [0-9A-F]{8}\\.\\n$3\\r\\n\$" "$work/$1.report" ||
    { echo "  report: $(cat -A "$work/$1.report")"; return 1; }
}
check "division by zero" probe zerodivide EZeroDivide "Floating point division by zero\\."
check "overflow" probe overflow EOverflow "Floating point overflow\\."
check "invalid operation" probe invalid EInvalidOp "Invalid floating point operation\\."
check "access violation" probe segv EAccessViolation \
  "Access violation at address [0-9A-F]{8,16} in module 'fault_probe\\.exe'\\. Write of address 00000010\\."
# The channel's first write goes to a read-only handle: nothing of the table
# arrives, the report does.
check "refused write" probe ioerror EInOutError "File access denied\\." 0

# A process without a usable standard output (a NULL handle, as Windows
# gives a process started without one, or INVALID_HANDLE_VALUE) ends as on
# Linux: "not open for output" (105) on standard error, status 1; without
# standard error too, status 1 and nothing written.
no_handle() {  # no_handle MODE EXPECTED_STDERR_REGEX (empty: nothing)
  "$wine" "$win64/fault_probe.exe" "$1" > "$work/$1.out" 2> "$work/$1.err"
  local status=$?
  [ $status -eq 1 ] || { echo "  status $status"; return 1; }
  [ ! -s "$work/$1.out" ] || { echo "  standard output: $(head -c 80 "$work/$1.out" | cat -A)"; return 1; }
  if [ -z "$2" ]; then
    [ ! -s "$work/$1.err" ] || { echo "  standard error: $(cat -A "$work/$1.err")"; return 1; }
  else
    LC_ALL=C grep -Pzq "$2" "$work/$1.err" || { echo "  standard error: $(cat -A "$work/$1.err")"; return 1; }
  fi
}
not_open='^Exception EInOutError in module fault_probe\.exe at [0-9A-F]{8}\.\nI/O error 105\.\r\n$'
check "a NULL standard output handle gives 105 and status 1" no_handle no-standard-output "$not_open"
check "an invalid standard output handle gives 105 and status 1" no_handle invalid-standard-output "$not_open"
check "no standard handles at all give status 1" no_handle no-standard-handles ""

# The ZIPs: made by cpack in each build, unpacked with Python's zipfile.
# Their texts are for Windows: ASCII only, and every line ends in CR LF.
windows_text() {
  ! LC_ALL=C grep -q -P '[^\x00-\x7F]' "$1" || { echo "  not ASCII: $(LC_ALL=C grep -m 1 -n -P '[^\x00-\x7F]' "$1")"; return 1; }
  [ "$(tr -cd '\n' < "$1" | wc -c)" -eq "$(grep -c $'\r$' "$1")" ] || { echo "  a line ends without CR"; return 1; }
  [ "$(tail -c 2 "$1" | od -An -tx1 | tr -d ' \n')" = 0d0a ] || { echo "  does not end in CR LF"; return 1; }
}
unzip_to() {  # unzip_to ZIP DIRECTORY
  python3 -c 'import sys, zipfile; zipfile.ZipFile(sys.argv[1]).extractall(sys.argv[2])' "$1" "$2"
}
for arch in x86_64 i686; do
  build=$win64
  [ $arch = i686 ] && build=$win32
  zip=sunheat-$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")-windows-$arch
  (cd "$build" && cpack -G ZIP -B "$work/zip-$arch" > "$work/cpack-$arch.log" 2>&1)
  check "$arch: cpack makes $zip.zip" test -f "$work/zip-$arch/$zip.zip"
  unzip_to "$work/zip-$arch/$zip.zip" "$work/unzipped-$arch"
  for file in sunheat.exe sunheat-compare.exe sunheat-model.exe README-Windows.txt README.md LICENSE sunheat.txt \
              sunheat-compare.txt sunheat-model.txt; do
    check "$arch: the ZIP holds $zip/$file" test -s "$work/unzipped-$arch/$zip/$file"
  done
  check "$arch: its manual is text" grep -q "hourly surface temperature" "$work/unzipped-$arch/$zip/sunheat.txt"
  for file in README-Windows.txt sunheat.txt sunheat-compare.txt sunheat-model.txt; do
    check "$arch: $file is ASCII with CR LF line ends" windows_text "$work/unzipped-$arch/$zip/$file"
  done
  text=$work/unzipped-$arch/$zip/README-Windows.txt
  check "$arch: the Windows text says how to run it from cmd" grep -q 'sunheat.exe > sunheat.csv' "$text"
  check "$arch: it warns of PowerShell 5.1's re-encoding" grep -q 'Windows PowerShell 5.1' "$text"
  check "$arch: it says how to check the SHA-256" grep -q 'certutil -hashfile sunheat.csv SHA256' "$text"
  check "$arch: it gives the pinned SHA-256" grep -q "$(cat "$(dirname "$0")/../table.sha256")" "$text"
  [ $arch = x86_64 ] && zip64=$zip
done
"$wine" "$work/unzipped-x86_64/$zip64/sunheat.exe" > "$work/from-zip.csv" 2> /dev/null
check "x86_64: the program from the ZIP writes the table" cmp -s "$work/linux.csv" "$work/from-zip.csv"
"$wine" "$work/unzipped-x86_64/$zip64/sunheat-compare.exe" "$(winepath -w "$work/linux.csv" 2> /dev/null || echo "$work/linux.csv")" \
  > "$work/compare.out" 2> "$work/compare.err"
status=$?
check "x86_64: sunheat-compare from the ZIP finds the Linux table exact" \
  sh -c "test $status -eq 0 && grep -q ': the exact table: 3,813,555 bytes, SHA-256 $(cat "$(dirname "$0")/../table.sha256")' '$work/compare.out'"
"$wine" "$work/unzipped-x86_64/$zip64/sunheat-model.exe" > "$work/model.csv" 2> /dev/null
check "x86_64: sunheat-model from the ZIP writes the table with no options" cmp -s "$work/linux.csv" "$work/model.csv"
"$wine" "$work/unzipped-x86_64/$zip64/sunheat-model.exe" --latitude=-33.87 --hours 500 --year-hours 240 > "$work/model-other.csv" 2> /dev/null
check "x86_64: and the Linux program's table of other parameters" \
  cmp -s "$work/model-other.csv" <("$(dirname "$linux_sunheat")/sunheat-model" --latitude=-33.87 --hours 500 --year-hours 240)
# Tables of other parameters are the same bytes from every build: latitudes
# where the x87's own FSIN or FCOS once parted the tables (66.5 at full
# length) and random sets.
model_linux=$(dirname "$linux_sunheat")/sunheat-model
for arguments in "--latitude 66.5" "--latitude -12.5 --hours 3000 --process-noise 1.5 --year-hours 700.25" \
                 "--latitude 84.52928 --hours 97 --transition 1.95 --declination-amplitude 18.495" \
                 "--latitude 25.3078 --hours 111 --solar-intensity 569.643 --heat-factor 0.003 --year-hours 2442.07"; do
  # shellcheck disable=SC2086
  "$wine" "$work/unzipped-x86_64/$zip64/sunheat-model.exe" $arguments 2> /dev/null |
    sed 's/ in module sunheat-model.exe at [0-9A-F]*\./ in module sunheat-model at ADDRESS./' > "$work/model-set.csv"
  # shellcheck disable=SC2086
  "$model_linux" $arguments 2> /dev/null |
    sed 's/ in module sunheat-model at [0-9A-F]*\./ in module sunheat-model at ADDRESS./' > "$work/linux-set.csv"
  check "x86_64: sunheat-model $arguments: the Linux program's bytes" cmp -s "$work/model-set.csv" "$work/linux-set.csv"
done
tr -d '\r' < "$work/linux.csv" > "$work/lf.csv"
"$wine" "$work/unzipped-x86_64/$zip64/sunheat-compare.exe" < "$work/lf.csv" > "$work/compare-lf.out" 2> /dev/null
status=$?
check "x86_64: and an LF copy different, from standard input" \
  sh -c "test $status -eq 1 && grep -q 'LF line ends instead of CR LF' '$work/compare-lf.out'"

finish
