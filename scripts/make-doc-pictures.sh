#!/usr/bin/env bash
# Remakes the pictures in docs/: page 1 of a portrait, a landscape and a
# simplified DANFE, page 1 of an A4 DACTE and the window showing an NF-e.
# Needs the project built (scripts/build.sh), poppler-utils
# and xvfb. The DANFE is printed from our own sample document.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
sample="$root/tests/fixtures/nfe_reader/35180834128745000152550010000476121675985748-nfe.xml"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The DANFE of each layout: the print component's own PDF, page 1 at 110 dpi.
for layout in retrato paisagem simplificado; do
  mkdir -p "$work/$layout"
  QT_QPA_PLATFORM=offscreen build/tools/danfe-pdf "$sample" "$work/$layout" "$layout"
  pdftoppm -r 110 -png -f 1 -l 1 -singlefile "$work/$layout"/*-nfe.pdf "$root/docs/danfe-$layout"
done

# The DACTE: a road CT-e of the shared corpus, when it is there.
cte_sample="$root/../shared/samples/cte/nfelib__35190602427026001207570040000522031000522035-cte-multimodal.xml"
if [ -f "$cte_sample" ]; then
  QT_QPA_PLATFORM=offscreen build/tools/dacte-pdf "$cte_sample" "$work"
  pdftoppm -r 110 -png -f 1 -l 1 -singlefile "$work"/*-cte.pdf "$root/docs/dacte-retrato"
fi

# The window: a fresh user, the sample's folder, the sample clicked.
mkdir -p "$work/home" "$work/config" "$work/cache" "$work/notas"
cp "$sample" "$work/notas/"
export HOME="$work/home" XDG_CONFIG_HOME="$work/config" XDG_CACHE_HOME="$work/cache"
if [ "$(id -u)" = 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="--disable-gpu"
xvfb-run -a -s "-screen 0 1280x1024x24" \
  build/tools/window-picture "$work/notas" "$(basename "$sample")" "$root/docs/janela.png"
echo "docs/danfe-retrato.png, danfe-paisagem.png, danfe-simplificado.png, dacte-retrato.png and janela.png remade"
