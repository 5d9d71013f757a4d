#!/usr/bin/env bash
# Installs what is missing, builds the program (and only what it needs: the
# tests are built by scripts/test.sh, in the same build/ folder), and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
scripts/build.sh visualizador-xml
exec build/app/visualizador-xml
