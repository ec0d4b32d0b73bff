#!/usr/bin/env bash
# The installed library exports the C interface and nothing else: every
# global name it defines is a function the public header declares, and
# every function the header declares is there; in the archive and, where
# given, in the shared library's dynamic symbols (less its version node).
#   exported_names_test.sh HEADER LIBRARY...
set -euo pipefail
header=$1
shift
declared=$(grep -oE '^(const )?[a-z_]+\*? +sunheat_[a-z_0-9]+\(' "$header" | grep -oE 'sunheat_[a-z_0-9]+\($' | tr -d '(' | sort -u)
[ -n "$declared" ] || { echo "no function found declared in $header"; exit 1; }
for library in "$@"; do
  case "$library" in
    *.so*) defined=$(nm -D --defined-only "$library" | awk 'NF == 3 && $2 != "A" { print $3 }' | sed 's/@.*//' | sort -u) ;;
    *) defined=$(nm -g --defined-only "$library" | awk 'NF == 3 { print $3 }' | sort -u) ;;
  esac
  if [ "$defined" != "$declared" ]; then
    echo "$library: exported but not declared:"; comm -23 <(echo "$defined") <(echo "$declared")
    echo "$library: declared but not exported:"; comm -13 <(echo "$defined") <(echo "$declared")
    exit 1
  fi
  echo "$(basename "$library"): $(echo "$defined" | wc -l) names exported, each a function of the header"
done
