#!/usr/bin/env bash
# A quick check of one benchmark file, not a measurement: each case it picks runs one iteration a
# repetition at the case's smallest size, all of them together twice in a random order, so that
# none leans on what an earlier case or repetition left. With --alone each case first runs by
# itself too, in a shop of its own, so that no case leans on what another leaves behind. Fails on
# a crash or a failed rows check.
#
#   scripts/bench-smoke.sh [--alone] <shopdesk_bench> <part>
set -euo pipefail
alone=0
if [ "${1:-}" = "--alone" ]; then
  alone=1
  shift
fi
bench="$1"
part="$2"
list=$("$bench" "$part" --smoke --benchmark_list_tests=true | grep -E '^[A-Za-z_]' | grep -v '^median' || true)
if [ -z "$list" ]; then
  echo "$part lists no benchmark" >&2
  exit 1
fi
# A case's size is its first argument, where it has one: keep each case at its smallest.
cases=$(printf '%s\n' "$list" | awk -F/ '
  { arg = ($2 ~ /^[0-9]+$/) ? $2 + 0 : -1
    if (!($1 in least) || (arg >= 0 && arg < least[$1])) least[$1] = arg }
  END { for (c in least) print (least[c] >= 0 ? c "/" least[c] : c) }' | sort)
if [ "$alone" = 1 ]; then
  for c in $cases; do
    if ! "$bench" "$part" --smoke --benchmark_filter="^${c}(/|\$)" >/dev/null; then
      echo "$c failed when run alone" >&2
      exit 1
    fi
  done
fi
exec "$bench" "$part" --smoke --benchmark_filter="^($(printf '%s\n' $cases | paste -sd'|'))(/|\$)" \
  --benchmark_enable_random_interleaving=true --benchmark_repetitions=2
