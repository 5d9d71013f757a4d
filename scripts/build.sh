#!/usr/bin/env bash
# Configures the project into build/ (Release with debug info) and builds the
# targets named (scripts/build.sh visualizador-xml), or everything: the
# program, the tools, the tests, the benchmarks and the fuzz replays.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=$(nproc 2>/dev/null || echo 2)
cmake -S . -B build -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
targets=()
for target in "$@"; do targets+=(--target "$target"); done
cmake --build build -j"$jobs" "${targets[@]}"
