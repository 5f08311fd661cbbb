#!/usr/bin/env bash
# Shows that check-includes.sh catches a window reaching the core: on a copy of src/ and tests/, a
# window include put into the goods area's public core header, and a window-test header put into
# a header the core tests share, must each make the check fail and name the line.
set -u
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

status=0
# expect <name> <file> <line to append> <text the report must hold>
expect() {
  rm -rf "$work/copy"
  mkdir "$work/copy"
  cp -r "$root/src" "$root/tests" "$work/copy/"
  printf '%s\n' "$3" >>"$work/copy/$2"
  local out
  if out=$(bash "$root/scripts/check-includes.sh" "$work/copy"); then
    printf '%s: the check passed\n' "$1"
    status=1
  elif ! grep -qF -- "$4" <<<"$out"; then
    printf '%s: the check failed without "%s":\n%s\n' "$1" "$4" "$out"
    status=1
  fi
}

expect "window header in goods.h" src/goods/goods.h '#include "goods/ui/goods_matrix.h"' \
  "src/goods/goods.h:"
expect "goods_windows.h in goods.h" src/goods/goods.h '#include "goods/goods_windows.h"' \
  "src/goods/goods.h:"
expect "Qt header in partners.h" src/partners/partners.h '#include <QWidget>' \
  "src/partners/partners.h:"
expect "window test support in a shared test header" tests/support/table_dump.h '#include "support/ui_test.h"' \
  "a core file reaches a window or Qt header"
expect "the kit outside the facade" src/goods/goods.h '#include "skin/skin.h"' \
  "only common's kit facade"
expect "the kit reaching common" src/skin/core/geometry.h '#include "common/core/rule_result.h"' \
  "the kit includes common"
exit $status
