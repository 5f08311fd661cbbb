#!/usr/bin/env bash
# Checks the module boundaries by reading the #include lines of src/ and tests/:
# - an area (src/<area>/) reaches another area only through that area's one public header
#   "<other>/<other>.h"; runtime and common are open to every area;
# - common reaches only runtime and common, and the runtime only itself;
# - a core folder (src/*/core, src/runtime/data) includes no Qt header and no window header.
# Prints every offending line and exits 1 when there is one.
set -u
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

status=0
fail() {
  printf '%s\n' "$1"
  status=1
}

areas=$(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | grep -vx 'runtime\|common' | sort)

while IFS= read -r file; do
  rel="${file#src/}"
  rel="${rel#tests/}"
  own="${rel%%/*}"
  core=0
  case "$file" in
    src/*/core/*|src/runtime/data/*|tests/*/core/*|tests/runtime/data/*) core=1 ;;
  esac
  while IFS= read -r line; do
    num="${line%%:*}"
    text="${line#*:}"
    if [[ "$text" =~ \#include[[:space:]]*\<(Q[A-Za-z]*|Qt[A-Za-z]*/) ]] && [ $core -eq 1 ]; then
      fail "$file:$num: a core file includes a Qt header: $text"
      continue
    fi
    [[ "$text" =~ \#include[[:space:]]*\"([^\"]+)\" ]] || continue
    inc="${BASH_REMATCH[1]}"
    target="${inc%%/*}"
    [ "$target" = "$inc" ] && continue  # a file beside the includer
    if [ $core -eq 1 ] && [[ "$inc" == */ui/* || "$inc" == runtime/ui/* ]]; then
      fail "$file:$num: a core file includes a window header: $inc"
      continue
    fi
    case "$target" in
      runtime) continue ;;
      common)
        [ "$own" = runtime ] && fail "$file:$num: the runtime includes common: $inc"
        continue ;;
    esac
    grep -qxF -- "$target" <<<"$areas" || continue  # support/, test headers and the like
    [ "$target" = "$own" ] && continue
    if [ "$own" = runtime ] || [ "$own" = common ]; then
      fail "$file:$num: $own includes the business area $target: $inc"
    elif [ "$inc" != "$target/$target.h" ]; then
      fail "$file:$num: $inc is private to $target; include \"$target/$target.h\""
    fi
  done < <(grep -n '#include' "$file")
done < <(find src tests -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

exit $status
