#!/usr/bin/env bash
# A second scripts/run.sh with nothing to install and nothing changed does
# little before the window shows: install-deps.sh asks dpkg once for every
# package (not once a package) and installs only what is missing, and
# build.sh configures build/ only when it is not configured yet. The
# programs the scripts call are stand-ins that write down how they were
# called; nothing is installed or built.
set -euo pipefail
source_dir=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fakes="$work/bin"
mkdir -p "$fakes"
calls="$work/calls"
failures=0

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A stand-in that logs its name and arguments.
fake() {
  printf '#!/usr/bin/env bash\necho "%s $*" >> "%s"\n%s\n' "$1" "$calls" "${2:-}" > "$fakes/$1"
  chmod +x "$fakes/$1"
}
# dpkg-query says every package it is asked about is installed, except those
# named in $work/absent.
fake dpkg-query 'for p in "${@:3}"; do grep -qxF "$p" "'"$work"'/absent" 2>/dev/null || echo "$p install ok installed"; done'
fake locale 'printf "C\nC.utf8\nen_US.utf8\npt_BR.utf8\n"'
fake apt-get
fake localedef
fake sudo '"$@"'
fake cmake

count() { grep -c "^$1" "$calls" || true; }

# Everything installed: one question, nothing installed.
: > "$calls"
: > "$work/absent"
PATH="$fakes:$PATH" bash "$source_dir/scripts/install-deps.sh" > /dev/null
[ "$(count dpkg-query)" = 1 ] || fail "dpkg-query asked $(count dpkg-query) times, not once"
[ "$(count apt-get)" = 0 ] || fail "apt-get ran with everything installed"
[ "$(count localedef)" = 0 ] || fail "localedef ran with both locales there"

# One package missing: that one is installed, and only it.
: > "$calls"
echo qpdf > "$work/absent"
PATH="$fakes:$PATH" bash "$source_dir/scripts/install-deps.sh" > /dev/null
grep -qx "apt-get install -y -q --no-install-recommends qpdf" "$calls" ||
  fail "not only qpdf installed: $(grep apt-get "$calls" | tr '\n' ';')"

# build.sh in a copy of the scripts folder, with build/ as each case leaves it.
tree="$work/tree"
mkdir -p "$tree/scripts"
cp "$source_dir/scripts/build.sh" "$tree/scripts/"
build() {
  : > "$calls"
  PATH="$fakes:$PATH" bash "$tree/scripts/build.sh" visualizador-xml > /dev/null
}
configures() { grep -q "^cmake -S \. -B build" "$calls"; }
builds() { grep -qx "cmake --build build -j[0-9]* --target visualizador-xml" "$calls"; }

build
configures || fail "no configure of a missing build/"
builds || fail "no build after a configure"
mkdir -p "$tree/build"
printf 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n' > "$tree/build/CMakeCache.txt"
touch "$tree/build/Makefile"
build
configures && fail "configured an already configured build/"
builds || fail "no build of a configured build/"
printf 'CMAKE_BUILD_TYPE:STRING=Debug\n' > "$tree/build/CMakeCache.txt"
build
configures || fail "no configure of a build/ of another type"
printf 'CMAKE_BUILD_TYPE:STRING=RelWithDebInfo\n' > "$tree/build/CMakeCache.txt"
rm "$tree/build/Makefile"
build
configures || fail "no configure of a build/ whose configure did not end"

[ "$failures" = 0 ] && echo "second start: all checks hold"
exit "$failures"
