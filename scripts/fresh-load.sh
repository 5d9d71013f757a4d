#!/bin/sh
# The fresh-process load figures (bench/load_once.cpp): for each file, the
# median over RUNS processes of the CPU time and minor page faults of a load
# through the collection and of pugixml's DOM parse, the load's peak heap
# over the file's size, and the medians of the three steps every load takes
# whatever its readers do (reading the file, its canonical pass, filling the
# model) with their sum over the DOM parse's time (floor_x).
# Usage: scripts/fresh-load.sh [build folder] [runs]
set -eu
build=${1:-build}
runs=${2:-21}
tool="$build/bench/load_once"
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
"$tool" write "$folder"
median() { sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'; }
column() { cut -d' ' -f"$1" "$folder/$2" | median; }
printf '%-10s %8s %8s %6s %7s %7s %8s %8s %8s %8s\n' file load_ms dom_ms x_dom faults peak_x \
    read_ms canon_ms fill_ms floor_x
for file in nfe-990 nfe-3960 cte-1000 cte-4000; do
    kind=${file%%-*}
    : >"$folder/load" && : >"$folder/dom" && : >"$folder/steps"
    i=0
    while [ "$i" -lt "$runs" ]; do
        "$tool" "$kind" "$folder/$file.xml" >>"$folder/load"
        "$tool" dom "$folder/$file.xml" >>"$folder/dom"
        "$tool" "steps-$kind" "$folder/$file.xml" >>"$folder/steps"
        i=$((i + 1))
    done
    load=$(column 1 load) dom=$(column 1 dom)
    read=$(column 1 steps) canon=$(column 2 steps) fill=$(column 3 steps)
    printf '%-10s %8s %8s %6s %7s %7s %8s %8s %8s %8s\n' "$file" "$load" "$dom" \
        "$(awk -v a="$load" -v b="$dom" 'BEGIN {printf "%.2f", a / b}')" "$(column 2 load)" "$(column 3 load)" \
        "$read" "$canon" "$fill" "$(awk -v a="$read" -v c="$canon" -v f="$fill" -v b="$dom" 'BEGIN {printf "%.2f", (a + c + f) / b}')"
done
