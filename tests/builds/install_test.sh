#!/usr/bin/env bash
# cmake --install puts the program, the plot tool, the compare program and
# their manual pages in place; man renders the pages without warnings; the
# installed sunheat-plot draws a table whose line ends were converted to LF,
# and the installed sunheat-compare finds the installed program's table
# exact.
#   install_test.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" > /dev/null
test -x "$prefix/bin/sunheat"
test -x "$prefix/bin/sunheat-plot"
test -x "$prefix/bin/sunheat-compare"
test -x "$prefix/bin/sunheat-model"
test -f "$prefix/share/man/man1/sunheat-model.1.gz"
cmp <("$prefix/bin/sunheat") <("$prefix/bin/sunheat-model")
test -f "$prefix/share/man/man1/sunheat-compare.1.gz"
"$prefix/bin/sunheat" | "$prefix/bin/sunheat-compare" | grep -q "^standard input: the exact table: 3,813,555 bytes"
test -f "$prefix/share/man/man1/sunheat.1.gz"
test -f "$prefix/share/man/man1/sunheat-plot.1.gz"
test -f "$prefix/share/doc/sunheat/copyright"
if command -v gnuplot > /dev/null; then
  "$prefix/bin/sunheat" | tr -d '\r' | "$prefix/bin/sunheat-plot" -o "$prefix/lf.png"
  test "$(head -c 4 "$prefix/lf.png" | tail -c 3)" = PNG
  echo "installed sunheat-plot drew an LF table"
fi
if ! command -v man > /dev/null; then
  echo "man is not installed: pages not rendered"
  exit 77
fi
for page in sunheat sunheat-plot sunheat-compare sunheat-model; do
  warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/$page.1.gz" 2>&1 > "$prefix/$page.txt")
  if [ -n "$warnings" ]; then
    echo "man warnings for $page: $warnings"
    exit 1
  fi
  grep -q "EXIT STATUS" "$prefix/$page.txt"
  grep -q "SEE ALSO" "$prefix/$page.txt"
done
echo "installed and rendered"
