#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. The tests that read
# the sample corpus expect ../shared beside the checkout and skip without it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh
jobs=$(nproc 2>/dev/null || echo 2)
# The web view and a few GUI tests need an X display; xvfb-run gives one.
xvfb-run -a -s "-screen 0 1280x1024x24" \
  ctest --test-dir build --output-on-failure -j"$jobs" --timeout 300
