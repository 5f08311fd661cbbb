#!/usr/bin/env bash
# Configures and builds everything into build/ (or $SHOPDESK_BUILD_DIR).
#
# The default build type, Check, compiles without optimisation or debug information: it is what
# the tests and CI build, and the fastest to compile. start.sh builds Release.
# The compiler cache lives inside the build tree it serves, so a clean clone starts with an
# empty one and two build trees never share stale entries.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${SHOPDESK_BUILD_DIR:-$root/build}"
type="${SHOPDESK_BUILD_TYPE:-Check}"
# shellcheck source=scripts/toolchain.sh
. "$root/scripts/toolchain.sh"

export CCACHE_DIR="${CCACHE_DIR:-$build/.ccache}"
# Depend mode takes the compiler's own list of included files instead of running the preprocessor
# first: a miss then costs little more than the compile itself (preprocessing every unit again
# added about a quarter to a build with an empty cache).
export CCACHE_DEPEND="${CCACHE_DEPEND:-1}"
export CCACHE_SLOPPINESS="pch_defines,time_macros,include_file_mtime,include_file_ctime"

# SHOPDESK_CMAKE_ARGS: more options for the first configure (test.sh --sanitize passes the
# sanitizer switch this way).
if [ ! -f "$build/build.ninja" ] || ! grep -q "CMAKE_BUILD_TYPE:STRING=$type\$" "$build/CMakeCache.txt" 2>/dev/null; then
  # shellcheck disable=SC2086
  cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="$type" ${SHOPDESK_CMAKE_ARGS:-}
fi
cmake --build "$build" -j "${SHOPDESK_JOBS:-$(nproc)}" "$@"
