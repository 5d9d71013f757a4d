#!/usr/bin/env bash
# Configures the project into build/ (Release with debug info) and builds the
# targets named (scripts/build.sh visualizador-xml), or everything: the
# program, the tools, the tests, the benchmarks and the fuzz replays.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
# Configured once: afterwards the build configures again by itself when a
# CMakeLists.txt or the set of source files changes (the folders' globs are
# CONFIGURE_DEPENDS), so a build with nothing changed pays for no configure.
if ! { grep -qx 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo' build/CMakeCache.txt 2>/dev/null &&
       { [ -f build/Makefile ] || [ -f build/build.ninja ]; }; }; then
  cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$jobs" "${targets[@]}"
