#!/usr/bin/env bash
# A quick check of one benchmark file, not a measurement: each of its cases that the filter picks
# runs one iteration alone, in a shop of its own, so that no case leans on what another leaves
# behind; then all of them run together twice in a random order, so that none leans on what an
# earlier repetition left. Fails on a crash or a failed rows check.
#
#   scripts/bench-smoke.sh <shopdesk_bench> <part> <filter>
set -euo pipefail
bench="$1"
part="$2"
filter="$3"
cases=$("$bench" "$part" --smoke --benchmark_list_tests=true --benchmark_filter="$filter" | grep '^BM_' || true)
if [ -z "$cases" ]; then
  echo "no benchmark of $part matches $filter" >&2
  exit 1
fi
for c in $cases; do
  if ! "$bench" "$part" --smoke --benchmark_filter="^${c}\$" >/dev/null; then
    echo "$c failed when run alone" >&2
    exit 1
  fi
done
exec "$bench" "$part" --smoke --benchmark_filter="$filter" --benchmark_enable_random_interleaving=true \
  --benchmark_repetitions=2
