#!/usr/bin/env bash
# The benchmark program's exit status after its runs: 1 when a rows check failed, whatever the
# part's main returned, through the library's reporter or a part's own; 0 when none did.
#
#   bench/program/failed_check_test.sh <shopdesk_bench>
set -uo pipefail
bench="$1"
failures=0
while read -r want filter route; do
  [ -z "$want" ] && continue
  args=(failed_check --smoke)
  [ "$route" = header ] && args+=(--through-header)
  out=$("$bench" "${args[@]}" --benchmark_filter="$filter" 2>&1)
  got=$?
  if [ "$got" != "$want" ]; then
    echo "failed_check $filter through the $route: status $got, wanted $want" >&2
    failures=$((failures + 1))
  elif ! grep -q "BM_" <<<"$out"; then
    echo "failed_check $filter through the $route ran no benchmark" >&2
    failures=$((failures + 1))
  fi
done <<'CASES'
0 ^BM_PassingCheck(/|$) library
1 ^BM_FailingCheck(/|$) library
1 . library
0 ^BM_PassingCheck(/|$) header
1 ^BM_FailingCheck(/|$) header
1 . header
CASES
exit $((failures > 0))
