#!/usr/bin/env bash
# cmake --install puts the program and its manual page in place, and man
# renders the page without warnings.
#   install_test.sh BUILD_DIR
set -euo pipefail
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$1" --prefix "$prefix" > /dev/null
test -x "$prefix/bin/sunheat"
test -f "$prefix/share/man/man1/sunheat.1"
if ! command -v man > /dev/null; then
  echo "man is not installed: page not rendered"
  exit 77
fi
warnings=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/man1/sunheat.1" 2>&1 > "$prefix/page.txt")
if [ -n "$warnings" ]; then
  echo "man warnings: $warnings"
  exit 1
fi
grep -q "EXIT STATUS" "$prefix/page.txt"
echo "installed and rendered"
