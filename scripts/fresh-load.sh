#!/bin/sh
# The fresh-process load figures (bench/load_once.cpp): for each file, the
# median over RUNS processes of the CPU time and minor page faults of a load
# through the collection and of pugixml's DOM parse, and the load's peak heap
# over the file's size. Usage: scripts/fresh-load.sh [build folder] [runs]
set -eu
build=${1:-build}
runs=${2:-21}
tool="$build/bench/load_once"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$tool" write "$folder"
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
printf '%-14s %10s %10s %10s %10s %10s\n' file load_ms dom_ms x_dom faults peak_x
for file in nfe-990 nfe-3960 cte-1000 cte-4000; do
    kind=${file%%-*}
    : >"$folder/load" && : >"$folder/dom"
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$tool" "$kind" "$folder/$file.xml" >>"$folder/load"
        "$tool" dom "$folder/$file.xml" >>"$folder/dom"
        i=$((i + 1))
    done
    load=$(cut -d' ' -f1 "$folder/load" | median)
    dom=$(cut -d' ' -f1 "$folder/dom" | median)
    faults=$(cut -d' ' -f2 "$folder/load" | median)
    peak=$(cut -d' ' -f3 "$folder/load" | median)
    printf '%-14s %10s %10s %10s %10s %10s\n' "$file" "$load" "$dom" \
        "$(awk -v a="$load" -v b="$dom" 'BEGIN {printf "%.2f", a / b}')" "$faults" "$peak"
done
