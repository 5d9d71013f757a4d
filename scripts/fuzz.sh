#!/usr/bin/env bash
# Builds the fuzz targets of fuzz/ with clang, AddressSanitizer and
# UndefinedBehaviorSanitizer (libFuzzer) into build-fuzz/ and runs each of
# them for the given number of seconds, one process at a time.
#
#   scripts/fuzz.sh [seconds per target (default 180)] [target ...]
#
# Targets: nfe_load cte_load nfe_roundtrip cte_roundtrip xml_page
# nfe_spellings cte_spellings (all by default; the spellings targets change
# the sample files' spelling only, with a mutator of their own, and need the
# samples to start from; xml_page uses that mutator too, on the samples, and
# byte mutations on other inputs). Each starts from its regression inputs
# (fuzz/regressions/<target>) and, when ../shared is beside the checkout, the sample files; what it finds
# new is kept in build-fuzz/corpus/<target>, a failing input in
# build-fuzz/findings/<target>/. A failing input, once its fault is mended,
# joins fuzz/regressions/<target>/, which every test run replays.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
seconds=${1:-180}
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(nfe_load cte_load nfe_roundtrip cte_roundtrip xml_page nfe_spellings cte_spellings)

# clang and its run-time libraries (libFuzzer, the sanitizers), and libxml2,
# the spellings targets' parser.
SUDO=""
[ "$(id -u)" -eq 0 ] || SUDO="sudo"
missing=()
for p in clang libclang-rt-dev libxml2-dev; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  $SUDO apt-get update -q
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake -S . -B build-fuzz -DVX_BUILD_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build-fuzz -j"${FUZZ_BUILD_JOBS:-$(nproc 2>/dev/null || echo 2)}"

samples="$root/../shared/samples"
failed=()
for target in "${targets[@]}"; do
  corpus="build-fuzz/corpus/$target"
  findings="build-fuzz/findings/$target"
  seeds="build-fuzz/seeds/$target"
  mkdir -p "$corpus" "$findings" "$seeds"
  cp "fuzz/regressions/$target"/* "$seeds"/ 2>/dev/null || true
  if [ -d "$samples" ]; then
    case "$target" in
      nfe_*) cp "$samples"/nfe/*.xml "$samples"/nfce/*.xml "$seeds"/ 2>/dev/null || true ;;
      cte_*) cp "$samples"/cte/*.xml "$samples"/cte/*.XML "$seeds"/ 2>/dev/null || true ;;
      xml_page) cp "$samples"/nfe/*.xml "$samples"/nfce/*.xml "$samples"/cte/*.xml "$seeds"/ 2>/dev/null || true ;;
    esac
  fi
  keep_going=()
  [ "${FUZZ_KEEP_GOING:-0}" = 1 ] && keep_going=(-fork=1 -ignore_crashes=1)
  max_len=65536
  # Whole sample files, the largest about 100 KB, grown by the mutator.
  case "$target" in *_spellings|xml_page) max_len=1048576 ;; esac
  echo "== $target: $seconds s"
  rm -f "$findings"/*
  if ! "build-fuzz/fuzz/fuzz_$target" "$corpus" "$seeds" -max_total_time="$seconds" \
      -max_len="$max_len" -timeout=30 -rss_limit_mb=4096 -dict=fuzz/xml.dict \
      -artifact_prefix="$findings/" -print_final_stats=1 "${keep_going[@]}" 2>"build-fuzz/$target.log"; then
    failed+=("$target")
    tail -n 40 "build-fuzz/$target.log"
  else
    grep -E "^stat::number_of_executed_units|^stat::peak_rss_mb" "build-fuzz/$target.log" || true
    # Going on after a finding, the run itself ends well: its findings tell.
    if [ -n "$(ls -A "$findings")" ]; then
      failed+=("$target")
      ls "$findings"
    fi
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "Findings in: ${failed[*]} (see build-fuzz/findings/)"
  exit 1
fi
echo "No findings."
