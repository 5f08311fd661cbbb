# Sourced by build.sh and test.sh: picks the compiler for a new build tree.
# clang is preferred where it is installed (setup-deps.sh installs it): on this code base a clean
# build with it and its precompiled headers takes about a third of the CPU time GCC takes, and its
# sanitizer runtime is the one the sanitizer build links. CC and CXX set by the caller win; a build
# tree already configured keeps the compiler it was made with.
if [ -z "${CC:-}" ] && [ -z "${CXX:-}" ] && command -v clang >/dev/null && command -v clang++ >/dev/null; then
  export CC=clang CXX=clang++
fi
