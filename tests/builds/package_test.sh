#!/usr/bin/env bash
# cpack -G DEB makes sunheat_<version>_<arch>.deb; unpacked with dpkg-deb -x
# into a scratch directory it holds the program, the plot tool and their
# manual pages, and the program runs from there and writes the table the
# build's own program writes. It also makes libsunheat-dev_<version>_<arch>.deb,
# the library's development files, against whose unpacked tree a project
# of its own builds and writes the exact table. lintian, where installed,
# reports no errors, no warnings, and no missing hardening in either.
# cpack -G RPM, where rpmbuild is installed, makes an RPM of the programs'
# files, less the .deb's lintian overrides.
#   package_test.sh BUILD_DIR SUNHEAT_BINARY [checked|sanitizer-build]
# (a sanitizer build has no checked calls, so its package's hardening is
# not the packaged program's and is not checked)
set -euo pipefail
build=$1
sunheat=$2
hardening=${3:-checked}
for tool in cpack dpkg-deb; do
  command -v $tool > /dev/null || { echo "$tool is not installed: skipped"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
(cd "$build" && cpack -G DEB -B "$work/package" > "$work/cpack.log") || { cat "$work/cpack.log"; exit 1; }
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' "$build/CPackConfig.cmake")
deb="$work/package/sunheat_${version}_$(dpkg --print-architecture).deb"
test -f "$deb" || { echo "no $deb"; ls "$work/package"; exit 1; }
echo "made $(basename "$deb")"

dpkg-deb -f "$deb" Recommends | grep -q gnuplot
if dpkg-deb -f "$deb" Depends | grep -q gnuplot; then echo "gnuplot must not be a Depends"; exit 1; fi

dpkg-deb -x "$deb" "$work/root"
for file in usr/bin/sunheat usr/bin/sunheat-plot usr/bin/sunheat-compare usr/share/man/man1/sunheat-compare.1.gz \
            usr/bin/sunheat-model usr/share/man/man1/sunheat-model.1.gz \
            usr/share/man/man1/sunheat.1.gz \
            usr/share/man/man1/sunheat-plot.1.gz usr/share/doc/sunheat/copyright; do
  test -e "$work/root/$file" || { echo "missing $file"; exit 1; }
done
"$work/root/usr/bin/sunheat" > "$work/unpacked.csv"
"$sunheat" > "$work/built.csv"
cmp "$work/unpacked.csv" "$work/built.csv"
echo "the unpacked program writes the table"
"$work/root/usr/bin/sunheat-compare" "$work/built.csv" | grep -q ": the exact table: 3,813,555 bytes"
echo "the unpacked sunheat-compare finds it exact"

# The development package: the library and its files, no program, and a
# project built against its unpacked tree (not in a sanitizer build,
# whose library needs the sanitizers' runtime).
dev="$work/package/libsunheat-dev_${version}_$(dpkg --print-architecture).deb"
test -f "$dev" || { echo "no $dev"; ls "$work/package"; exit 1; }
echo "made $(basename "$dev")"
[ "$(dpkg-deb -f "$dev" Section)" = libdevel ] || { echo "libsunheat-dev is not in section libdevel"; exit 1; }
dpkg-deb -x "$dev" "$work/dev"
multiarch=$(dpkg-architecture -qDEB_HOST_MULTIARCH 2> /dev/null || gcc -print-multiarch)
# The shared library's package, libsunheat1: the library under its
# SONAME, its shlibs and ldconfig trigger, and the development package
# depending on it; unpacked into the same tree, so that the development
# package's link libsunheat.so finds it.
runtime="$work/package/libsunheat1_${version}_$(dpkg --print-architecture).deb"
test -f "$runtime" || { echo "no $runtime"; ls "$work/package"; exit 1; }
echo "made $(basename "$runtime")"
[ "$(dpkg-deb -f "$runtime" Section)" = libs ] || { echo "libsunheat1 is not in section libs"; exit 1; }
dpkg-deb -f "$dev" Depends | grep -q 'libsunheat1 (= ' || { echo "libsunheat-dev: Depends $(dpkg-deb -f "$dev" Depends)"; exit 1; }
dpkg-deb -e "$runtime" "$work/runtime-control"
grep -q '^libsunheat 1 libsunheat1' "$work/runtime-control/shlibs" || { echo "libsunheat1: shlibs"; cat "$work/runtime-control/shlibs"; exit 1; }
grep -qx 'activate-noawait ldconfig' "$work/runtime-control/triggers" || { echo "libsunheat1: no ldconfig trigger"; exit 1; }
if [ -e "$work/runtime-control/postinst" ] || [ -e "$work/runtime-control/postrm" ]; then
  echo "libsunheat1: maintainer scripts besides the trigger"; exit 1
fi
dpkg-deb -x "$runtime" "$work/dev"
for file in usr/lib/$multiarch/libsunheat.so.1 usr/lib/$multiarch/libsunheat.so.$version usr/share/doc/libsunheat1/copyright; do
  test -e "$work/dev/$file" || { echo "libsunheat1: missing $file"; exit 1; }
done
test -L "$work/dev/usr/lib/$multiarch/libsunheat.so" || { echo "libsunheat-dev: no link libsunheat.so"; exit 1; }
for file in usr/include/sunheat/sunheat.h usr/lib/$multiarch/libsunheat.a usr/lib/$multiarch/pkgconfig/sunheat.pc \
            usr/lib/$multiarch/cmake/sunheat/sunheat-config.cmake usr/share/doc/libsunheat-dev/copyright; do
  test -e "$work/dev/$file" || { echo "libsunheat-dev: missing $file"; exit 1; }
done
if [ -n "$(find "$work/dev" -path '*/bin/*')" ]; then echo "libsunheat-dev holds a program"; exit 1; fi
if [ "$hardening" = checked ]; then
  source=$(sed -n 's/^CMAKE_HOME_DIRECTORY:INTERNAL=//p' "$build/CMakeCache.txt")
  bash "$source/tests/builds/library_consumer_test.sh" "$work/dev/usr" "$source" "$build/sunheat-model"
fi

# The Python package, where it is built: python3-sunheat, the package
# under Python's dist-packages, imported from its unpacked tree outside
# the source tree, its run the program's.
python_deb="$work/package/python3-sunheat_${version}_$(dpkg --print-architecture).deb"
if grep -q '^_CPACK_DEBIAN_PYTHON\|python3-sunheat' "$build/CPackConfig.cmake" && [ -f "$python_deb" ]; then
  echo "made $(basename "$python_deb")"
  [ "$(dpkg-deb -f "$python_deb" Section)" = python ] || { echo "python3-sunheat is not in section python"; exit 1; }
  dpkg-deb -f "$python_deb" Depends | grep -q 'python3-numpy' || { echo "python3-sunheat: Depends $(dpkg-deb -f "$python_deb" Depends)"; exit 1; }
  dpkg-deb -x "$python_deb" "$work/python"
  found=$(cd "$work" && PYTHONPATH="$work/python/usr/lib/python3/dist-packages" /usr/bin/python3 -c \
    'import sunheat; print(sunheat.__file__.startswith("'"$work"'/python/"), repr(sunheat.run(as_frame=False, hours=8766, latitude=40.7)["temperature"][-1]))')
  expected=$("$build/sunheat-model" --hours 8766 --latitude 40.7 | tail -n 1 | cut -d';' -f2)
  python3 -c "import sys; here, value = sys.argv[1].split(); assert here == 'True', sys.argv[1]; assert abs(float(value) - float(sys.argv[2])) <= 1e-12 * abs(float(value)), sys.argv[1:]" "$found" "$expected" ||
    { echo "python3-sunheat: $found against the program's $expected"; exit 1; }
  echo "the unpacked python3-sunheat imports and runs the program's model"
  packages_for_lintian=("$python_deb")
else
  packages_for_lintian=()
fi

# The RPM, where rpmbuild is installed: the same files as the .deb.
if command -v rpmbuild > /dev/null && command -v rpm > /dev/null; then
  (cd "$build" && cpack -G RPM -B "$work/rpm" > "$work/cpack-rpm.log" 2>&1) || { cat "$work/cpack-rpm.log"; exit 1; }
  rpm_file=$(ls "$work"/rpm/sunheat-"$version"-*.rpm)
  [ "$(ls "$work"/rpm/*.rpm | wc -l)" -eq 1 ] || { echo "more than the programs' RPM:"; ls "$work/rpm"; exit 1; }
  echo "made $(basename "$rpm_file")"
  rpm -qp --qf '[%{FILEMODES:perms} %{FILENAMES}\n]' "$rpm_file" 2> /dev/null |
    awk '$1 !~ /^d/ { print $2 }' | sort > "$work/rpm-files"
  dpkg-deb -c "$deb" | awk '{ print substr($6, 2) }' | grep -v '/$' | grep -v '^/usr/share/lintian/' | sort > "$work/deb-files"
  if ! cmp -s "$work/rpm-files" "$work/deb-files"; then
    echo "the RPM and the .deb hold different files:"
    diff "$work/deb-files" "$work/rpm-files" || true
    exit 1
  fi
  echo "the RPM holds the .deb's $(wc -l < "$work/rpm-files") files"
  rpm -qp --qf '%{LICENSE}\n' "$rpm_file" 2> /dev/null | grep -qx MIT || { echo "the RPM's licence is not MIT"; exit 1; }
  # Its own description, the .deb's, not CPack's placeholder; and gnuplot
  # suggested, as the .deb recommends it.
  rpm -qp --qf '%{DESCRIPTION}\n' "$rpm_file" 2> /dev/null > "$work/rpm-description"
  grep -q '^sunheat simulates, hour by hour over 26,300 hours' "$work/rpm-description" &&
    grep -q '^sunheat-plot renders such a table' "$work/rpm-description" &&
    ! grep -qi cpack "$work/rpm-description" || { echo "the RPM's description:"; cat "$work/rpm-description"; exit 1; }
  rpm -qp --suggests "$rpm_file" 2> /dev/null | grep -qx gnuplot || { echo "the RPM does not suggest gnuplot"; exit 1; }
  # Not relocatable: no prefix that rpm --prefix could move.
  [ "$(rpm -qp --qf '%{PREFIXES}' "$rpm_file" 2> /dev/null)" = "(none)" ] ||
    { echo "the RPM is relocatable: $(rpm -qp --qf '%{PREFIXES}' "$rpm_file" 2> /dev/null)"; exit 1; }
  echo "the RPM describes itself, suggests gnuplot and is not relocatable"
else
  echo "rpmbuild is not installed (Debian: rpm): the RPM is not checked"
fi

if command -v lintian > /dev/null; then
  lintian --tag-display-limit 0 --display-info "$deb" "$dev" "$runtime" "${packages_for_lintian[@]}" > "$work/lintian.log" 2>&1 || true
  cat "$work/lintian.log"
  if grep -q '^[EW]:' "$work/lintian.log"; then echo "lintian reports errors or warnings"; exit 1; fi
  # Built with the distribution's hardening: no note about it either.
  if [ "$hardening" = checked ]; then
    if grep -q 'hardening-' "$work/lintian.log"; then echo "lintian finds hardening missing"; exit 1; fi
    echo "lintian: no errors, no warnings, no hardening notes"
  else
    echo "lintian: no errors, no warnings (hardening not checked in a sanitizer build)"
  fi
fi
