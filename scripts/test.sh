#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test headless.
#
#   ./scripts/test.sh              the whole suite, built into build/
#   ./scripts/test.sh --sanitize   the whole suite once, built into build-sanitize/ (or
#                                  $SHOPDESK_SANITIZE_BUILD_DIR) with AddressSanitizer and
#                                  UndefinedBehaviorSanitizer over the Qt-free half: every core
#                                  library and its tests are instrumented, the window halves are
#                                  built plainly and run with the cores inside them checked. Any
#                                  report fails the run. CI runs this.
#
# SHOPDESK_SANITIZE=ALL with --sanitize instruments the window halves and Qt's callers too (a
# longer build; the window tests then run under the leak checker as well).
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
  SHOPDESK_BUILD_DIR="$build" "$root/scripts/build.sh"
  ctest --test-dir "$build" --output-on-failure -j "$(nproc)"
  exit 0
fi

# One build, so the cores are compiled once: the Check build with the Qt-free half instrumented.
san="${SHOPDESK_SANITIZE_BUILD_DIR:-$root/build-sanitize}"
mode="${SHOPDESK_SANITIZE:-CORE}"
if [ -f "$san/CMakeCache.txt" ] && ! grep -q "^SHOPDESK_SANITIZE:STRING=$mode\$" "$san/CMakeCache.txt"; then
  cmake -S "$root" -B "$san" -DSHOPDESK_SANITIZE="$mode"
fi
SHOPDESK_BUILD_DIR="$san" SHOPDESK_CMAKE_ARGS="-DSHOPDESK_SANITIZE=$mode" "$root/scripts/build.sh"
# A report stops the binary with a failure instead of scrolling past in a passing run.
export ASAN_OPTIONS="abort_on_error=0:halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=0"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export LSAN_OPTIONS="suppressions=$root/scripts/lsan.supp"
log="$san/ctest-last.log"
ctest --test-dir "$san" --output-on-failure -j "$(nproc)" 2>&1 | tee "$log" && exit 0
# LeakSanitizer's own stop-the-world tracer now and then dies at a binary's exit, after every test
# in it passed; that says nothing of the program, so only then are the failed binaries run again,
# at most three times. Any other failure stands.
for _ in 1 2 3; do
  grep -q "LeakSanitizer has encountered a fatal error" "$log" || exit 1
  echo "LeakSanitizer's tracer failed; running the failed tests again"
  ctest --test-dir "$san" --output-on-failure --rerun-failed 2>&1 | tee "$log" && exit 0
done
exit 1
