#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
#
#   ./scripts/test.sh              the whole suite, built into build/
#   ./scripts/test.sh --sanitize   the same, then the Qt-free test binaries once more, built with
#                                  AddressSanitizer and UndefinedBehaviorSanitizer into
#                                  build-sanitize/ (or $SHOPDESK_SANITIZE_BUILD_DIR); any report
#                                  fails the run. CI runs this.
#
# The sanitizer build keeps its own compiler cache (its flags differ, so nothing would be shared).
# The whole suite runs under the sanitizers with SHOPDESK_SANITIZE_TARGETS=all (benchmarks
# included); CI keeps to the Qt-free half until every window test passes under them.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SHOPDESK_BUILD_DIR:-$root/build}"

sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup-deps.sh"
"$root/scripts/build.sh"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)"

if [ "$sanitize" = 1 ]; then
  san="${SHOPDESK_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
  # shellcheck source=scripts/toolchain.sh
  . "$root/scripts/toolchain.sh"
  targets="${SHOPDESK_SANITIZE_TARGETS:-core_tests}"
  export CCACHE_DIR="${SHOPDESK_SANITIZE_CCACHE_DIR:-$san/.ccache}"
  export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"
  if [ ! -f "$san/build.ninja" ]; then
    bench=OFF
    if [ "$targets" = all ]; then bench=ON; fi
    cmake -S "$root" -B "$san" -G Ninja -DCMAKE_BUILD_TYPE=Check -DSHOPDESK_SANITIZE=ON -DSHOPDESK_BENCH=$bench
  fi
  if [ "$targets" = all ]; then
    cmake --build "$san" -j "${SHOPDESK_JOBS:-$(nproc)}"
    labels=()
  else
    cmake --build "$san" -j "${SHOPDESK_JOBS:-$(nproc)}" --target $targets
    labels=(-L core)
  fi
  # A report stops the binary with a failure instead of scrolling past in a passing run.
  export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
  export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
  export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
  ctest --test-dir "$san" --output-on-failure -j "$(nproc)" "${labels[@]}"
fi
