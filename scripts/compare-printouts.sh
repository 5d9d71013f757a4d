#!/usr/bin/env bash
# compare-printouts.sh [before-revision]
#
# Renders every printout of every sample from two builds and compares them
# page by page: the DANFE in its three layouts (portrait, landscape,
# simplified) of every NF-e, the receipt of every NFC-e, and the DACTE on A4
# and A5 of every CT-e, for the files in ../shared/samples and our own
# fixtures in tests/fixtures. "Before" is the given revision (main unless
# told), exported with git archive and built in build/compare/before-src;
# "after" is this checkout's build/ (run scripts/build.sh first). Set
# BEFORE_TOOLS to a folder holding danfe-pdf and dacte-pdf to skip building
# the revision.
#
# Each PDF is rendered with pdftoppm at 110 dpi; a page that differs in a
# single pixel, a page that is missing on one side, a PDF written by one
# build only, or a tool that fails on one side only, is reported. Exits 0
# when every page is the same, 1 otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
before_rev=${1:-main}
work=$root/build/compare
after_tools=$root/build/tools
jobs=$(nproc 2>/dev/null || echo 2)

[[ -x $after_tools/danfe-pdf && -x $after_tools/dacte-pdf ]] || {
    echo "build/tools has no danfe-pdf or dacte-pdf: run scripts/build.sh first" >&2
    exit 2
}

if [[ -n ${BEFORE_TOOLS:-} ]]; then
    before_tools=$(realpath "$BEFORE_TOOLS")
else
    src=$work/before-src
    rm -rf "$src"
    mkdir -p "$src"
    git archive "$before_rev" | tar -x -C "$src"
    echo "building $before_rev ($(git rev-parse --short "$before_rev")) in $src"
    cmake -S "$src" -B "$src/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
    cmake --build "$src/build" -j"$jobs" --target danfe-pdf dacte-pdf >/dev/null
    before_tools=$src/build/tools
fi

# One line per printout: tool, layout argument, file.
list=$work/printouts.txt
mkdir -p "$work"
: >"$list"
shopt -s nullglob nocaseglob
for f in ../shared/samples/nfe/*.xml tests/fixtures/danfe/*.xml; do
    for layout in retrato paisagem simplificado; do echo "danfe-pdf $layout $(realpath "$f")" >>"$list"; done
done
for f in ../shared/samples/nfce/*.xml; do echo "danfe-pdf nfce $(realpath "$f")" >>"$list"; done
for f in ../shared/samples/cte/*.xml ../shared/samples/cteos/*.xml tests/fixtures/dacte/*.xml; do
    echo "dacte-pdf a4 $(realpath "$f")" >>"$list"
    echo "dacte-pdf a5 $(realpath "$f")" >>"$list"
done
shopt -u nullglob nocaseglob

# render <tools> <side> <tool> <layout> <file>: the PDFs of one printout in
# <side>/<file>-<layout>/, their pages as PNG files beside them, and what
# the tool said in status.txt.
render() {
    local tools=$1 side=$2 tool=$3 layout=$4 file=$5
    local out=$work/$side/$(basename "$file")-$layout
    rm -rf "$out"
    mkdir -p "$out"
    local args=("$file" "$out/")
    if [[ $tool == danfe-pdf ]]; then args+=("$layout"); elif [[ $layout == a5 ]]; then args+=(a5); fi
    local rc=0
    QT_QPA_PLATFORM=offscreen "$tools/$tool" "${args[@]}" >"$out/output.txt" 2>&1 || rc=$?
    echo "exit $rc" >"$out/status.txt"
    cat "$out/output.txt" >>"$out/status.txt"
    rm "$out/output.txt"
    local pdf
    for pdf in "$out"/*.pdf; do
        [[ -e $pdf ]] || continue
        pdftoppm -r 110 -png "$pdf" "${pdf%.pdf}"
    done
}
export -f render
export work

rm -rf "$work/before" "$work/after"
echo "rendering $(wc -l <"$list") printouts twice"
while read -r tool layout file; do
    printf '%s\0' "$before_tools" before "$tool" "$layout" "$file" "$after_tools" after "$tool" "$layout" "$file"
done <"$list" | xargs -0 -n 5 -P "$jobs" bash -c 'render "$@"' render

# Compare the two trees: the same files, each the same bytes. PNG is
# lossless, so equal pixels give equal files.
differences=0
pages=0
while IFS= read -r -d '' rel; do
    b=$work/before/$rel a=$work/after/$rel
    [[ $rel == *.png ]] && pages=$((pages + 1))
    if [[ ! -e $a ]]; then
        echo "only before: $rel"; differences=$((differences + 1))
    elif ! cmp -s "$b" "$a"; then
        detail=""
        if [[ $rel == *.png ]] && command -v compare >/dev/null; then
            detail=" ($(compare -metric AE "$b" "$a" /dev/null 2>&1 || true) pixels)"
        fi
        echo "differs: $rel$detail"; differences=$((differences + 1))
    fi
done < <(cd "$work/before" && find . -type f \( -name '*.png' -o -name status.txt \) -printf '%P\0' | sort -z)
while IFS= read -r -d '' rel; do
    if [[ ! -e $work/before/$rel ]]; then
        echo "only after: $rel"; differences=$((differences + 1))
    fi
done < <(cd "$work/after" && find . -type f \( -name '*.png' -o -name status.txt \) -printf '%P\0' | sort -z)

if ((differences > 0)); then
    echo "$differences differences in $pages pages (before: $work/before, after: $work/after)"
    exit 1
fi
echo "all $pages pages are the same"
