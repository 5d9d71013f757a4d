#!/usr/bin/env bash
# Installs what is missing, builds the program (and only what it needs: the
# tests are built by scripts/test.sh, in the same build/ folder), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
# The build is skipped when no file or folder of the checkout has changed
# since the last build that run.sh made: even with nothing to do, make's
# checks of every library the program needs take many seconds on a busy
# machine. A build that fails leaves the mark where it was.
stamp=build/.run-built
if [ ! -x build/app/visualizador-xml ] || [ ! -e "$stamp" ] ||
   [ -n "$(find . \( -path ./.git -o -path './build*' \) -prune -o -newer "$stamp" -print -quit)" ]; then
  mkdir -p build
  touch build/.run-building
  scripts/build.sh visualizador-xml
  mv build/.run-building "$stamp"
fi
exec build/app/visualizador-xml
