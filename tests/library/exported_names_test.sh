#!/usr/bin/env bash
# The installed library exports the C interface and nothing else: every
# global name it defines is a function the public header declares, and
# every function the header declares is there.
#   exported_names_test.sh LIBRARY HEADER
set -euo pipefail
library=$1
header=$2
defined=$(nm -g --defined-only "$library" | awk 'NF == 3 { print $3 }' | sort -u)
declared=$(grep -oE '^(const )?[a-z_]+\*? +sunheat_[a-z_0-9]+\(' "$header" | grep -oE 'sunheat_[a-z_0-9]+\($' | tr -d '(' | sort -u)
[ -n "$declared" ] || { echo "no function found declared in $header"; exit 1; }
if [ "$defined" != "$declared" ]; then
  echo "exported but not declared:"; comm -23 <(echo "$defined") <(echo "$declared")
  echo "declared but not exported:"; comm -13 <(echo "$defined") <(echo "$declared")
  exit 1
fi
echo "$(echo "$defined" | wc -l) names exported, each a function of the header"
