#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
#
#   ./scripts/test.sh              the whole suite, built into build/ (the Check build).
#   ./scripts/test.sh --sanitize   the whole suite, window tests included, built once with
#                                  AddressSanitizer and UndefinedBehaviorSanitizer into
#                                  build-sanitize/ (or $SHOPDESK_SANITIZE_BUILD_DIR); any report
#                                  fails the run. The benchmarks are compiled too, not run. CI runs
#                                  this, and only this: one build covers both the tests and the
#                                  sanitizers.
#
# The sanitizer build keeps its own compiler cache (its flags differ, so nothing would be shared).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"

sanitize=0
for arg in "$@"; do
  case "$arg" in
    --sanitize) sanitize=1 ;;
    *) echo "usage: $0 [--sanitize]" >&2; exit 2 ;;
  esac
done

"$root/scripts/setup-deps.sh"
export QT_QPA_PLATFORM=offscreen

if [ "$sanitize" = 0 ]; then
  build="${SHOPDESK_BUILD_DIR:-$root/build}"
  "$root/scripts/build.sh"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
  exit 0
fi

san="${SHOPDESK_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
export CCACHE_DIR="${SHOPDESK_SANITIZE_CCACHE_DIR:-$san/.ccache}"
SHOPDESK_BUILD_DIR="$san" SHOPDESK_CMAKE_ARGS="-DSHOPDESK_SANITIZE=ON" "$root/scripts/build.sh"
# A report stops the binary with a failure instead of scrolling past in a passing run.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
ctest --test-dir "$san" --output-on-failure -j "$(nproc)"
