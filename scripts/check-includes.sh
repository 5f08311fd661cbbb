#!/usr/bin/env bash
# Checks the module boundaries by reading the #include lines of src/ and tests/:
# - an area (src/<area>/) reaches another area only through that area's two public headers:
#   "<other>/<other>.h", its core (tables, stores, rules), and "<other>/<other>_windows.h", what
#   takes or returns a widget, which only window code and the application may include; runtime and
#   common are open to every area;
# - the drawn-control kit (src/skin/) stands between the runtime and common: it reaches only the
#   runtime and itself, and only common's kit facade (src/common/ui/kit_facade.*) and the kit's own
#   tests include it, through "skin/skin.h";
# - common reaches only runtime, the kit as above and common, and the runtime only itself;
# - a core file (src/*/core, src/runtime/data, an area's "<area>.h", and the core tests) includes no
#   Qt header and no window header, and reaches none through the headers it includes either: the
#   check follows every include of the project (test support and other headers outside a core
#   folder included), and a window include added to a public core header fails for that header.
# Prints every offending line and exits 1 when there is one.
set -u
root="${1:-$(cd "$(dirname "$0")/.." && pwd)}"
cd "$root" || exit 2

status=0
fail() {
  printf '%s\n' "$1"
  status=1
}

declare -A areas
while IFS= read -r a; do areas[$a]=1; done < <(find src -mindepth 1 -maxdepth 1 -type d -printf '%f\n' | grep -vx 'runtime\|common\|skin')
mapfile -t files < <(find src tests -type f \( -name '*.h' -o -name '*.cpp' \) | sort)
declare -A known
for f in "${files[@]}"; do known[$f]=1; done

is_core() {
  case "$1" in
    src/*/core/*|src/runtime/data/*|tests/*/core/*|tests/runtime/data/*|tests/*/crash/*|tests/headers/*) return 0 ;;
    src/skin/skin.h) return 1 ;;  # the kit's one header carries its painting as well
    src/*/*.h)
      local dir="${1#src/}"
      dir="${dir%%/*}"
      [ "$1" = "src/$dir/$dir.h" ] && return 0 ;;
  esac
  return 1
}

is_window() {
  case "$1" in
    src/*/ui/*|tests/*/ui/*|src/*/*_windows.h) return 0 ;;
  esac
  return 1
}

declare -A edges  # file -> "line:resolved-header" lines, one per project include
declare -A qt     # file -> "line:text" of its first Qt include

while IFS= read -r entry; do
  file="${entry%%:*}"
  rest="${entry#*:}"
  num="${rest%%:*}"
  text="${rest#*:}"
  rel="${file#src/}"
  rel="${rel#tests/}"
  own="${rel%%/*}"
  core=0
  is_core "$file" && core=1
  if [[ "$text" =~ \#include[[:space:]]*\<(Q[A-Za-z]*|Qt[A-Za-z]*/) ]]; then
    [ -z "${qt[$file]+x}" ] && qt[$file]="$num:$text"
    [ $core -eq 1 ] && fail "$file:$num: a core file includes a Qt header: $text"
    continue
  fi
  [[ "$text" =~ \#include[[:space:]]*\"([^\"]+)\" ]] || continue
  inc="${BASH_REMATCH[1]}"
  for candidate in "src/$inc" "tests/$inc" "${file%/*}/$inc"; do
    if [ -n "${known[$candidate]+x}" ]; then
      edges[$file]+="$num:$candidate"$'\n'
      break
    fi
  done
  target="${inc%%/*}"
  [ "$target" = "$inc" ] && continue  # a file beside the includer
  if [ $core -eq 1 ] && { is_window "src/$inc" || [[ "$inc" == runtime/ui/* ]]; }; then
    fail "$file:$num: a core file includes a window header: $inc"
    continue
  fi
  case "$target" in
    runtime) continue ;;
    skin)
      if [ "$own" != skin ] && ! { [[ "$file" == src/common/ui/kit_facade.* ]] && [ "$inc" = skin/skin.h ]; }; then
        fail "$file:$num: only common's kit facade and the kit's tests include the kit, as \"skin/skin.h\": $inc"
      fi
      continue ;;
    common)
      [ "$own" = runtime ] && fail "$file:$num: the runtime includes common: $inc"
      [ "$own" = skin ] && fail "$file:$num: the kit includes common, which stands on it: $inc"
      continue ;;
  esac
  [ -n "${areas[$target]+x}" ] || continue  # support/, test headers and the like
  [ "$target" = "$own" ] && continue
  if [ "$own" = runtime ] || [ "$own" = common ] || [ "$own" = skin ]; then
    fail "$file:$num: $own includes the business area $target: $inc"
  elif [ "$inc" != "$target/$target.h" ] && [ "$inc" != "$target/${target}_windows.h" ]; then
    fail "$file:$num: $inc is private to $target; include \"$target/$target.h\" or \"$target/${target}_windows.h\""
  fi
done < <(grep -H -n '#include' -- "${files[@]}")

# reach[file]: how the file reaches a window header or a Qt include ("a.h -> b.h (line: text)"),
# empty when it reaches neither. A file met again while it is still being followed counts as clean.
declare -A reach
follow() {
  local node="$1" edge next
  [ -n "${reach[$node]+x}" ] && return
  reach[$node]=""
  if is_window "$node"; then
    reach[$node]="$node"
    return
  fi
  if [ -n "${qt[$node]+x}" ]; then
    reach[$node]="$node (${qt[$node]#*:})"
    return
  fi
  while IFS= read -r edge; do
    [ -n "$edge" ] || continue
    next="${edge#*:}"
    follow "$next"
    if [ -n "${reach[$next]}" ]; then
      reach[$node]="$node -> ${reach[$next]}"
      return
    fi
  done <<<"${edges[$node]-}"
}

for file in "${files[@]}"; do
  is_core "$file" || continue
  while IFS= read -r edge; do
    [ -n "$edge" ] || continue
    num="${edge%%:*}"
    next="${edge#*:}"
    # A window header was reported above as a direct include, and a core header reports itself.
    { is_window "$next" || is_core "$next"; } && continue
    follow "$next"
    [ -n "${reach[$next]}" ] && fail "$file:$num: a core file reaches a window or Qt header: ${reach[$next]}"
  done <<<"${edges[$file]-}"
done

exit $status
